// A testbench of 40 one-bit signals: s<i> toggles every i + 1 ns from 0, and a 4-bit
// counter c whose bits are dumped as a vector; for the import of simulator dumps.
`timescale 1ns / 1ns
module tb;
    reg s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15, s16, s17, s18, s19, s20, s21, s22, s23, s24, s25, s26, s27, s28, s29, s30, s31, s32, s33, s34, s35, s36, s37, s38, s39;
    reg [3:0] c;
    initial begin
        $dumpfile("tb40.vcd");
        $dumpvars(0, tb);
        {s39, s38, s37, s36, s35, s34, s33, s32, s31, s30, s29, s28, s27, s26, s25, s24, s23, s22, s21, s20, s19, s18, s17, s16, s15, s14, s13, s12, s11, s10, s9, s8, s7, s6, s5, s4, s3, s2, s1, s0} = 40'b0;
        c = 0;
        #200 $finish;
    end
    always #1 s0 = ~s0;
    always #2 s1 = ~s1;
    always #3 s2 = ~s2;
    always #4 s3 = ~s3;
    always #5 s4 = ~s4;
    always #6 s5 = ~s5;
    always #7 s6 = ~s6;
    always #8 s7 = ~s7;
    always #9 s8 = ~s8;
    always #10 s9 = ~s9;
    always #11 s10 = ~s10;
    always #12 s11 = ~s11;
    always #13 s12 = ~s12;
    always #14 s13 = ~s13;
    always #15 s14 = ~s14;
    always #16 s15 = ~s15;
    always #17 s16 = ~s16;
    always #18 s17 = ~s17;
    always #19 s18 = ~s18;
    always #20 s19 = ~s19;
    always #21 s20 = ~s20;
    always #22 s21 = ~s21;
    always #23 s22 = ~s22;
    always #24 s23 = ~s23;
    always #25 s24 = ~s24;
    always #26 s25 = ~s25;
    always #27 s26 = ~s26;
    always #28 s27 = ~s27;
    always #29 s28 = ~s28;
    always #30 s29 = ~s29;
    always #31 s30 = ~s30;
    always #32 s31 = ~s31;
    always #33 s32 = ~s32;
    always #34 s33 = ~s33;
    always #35 s34 = ~s34;
    always #36 s35 = ~s35;
    always #37 s36 = ~s36;
    always #38 s37 = ~s37;
    always #39 s38 = ~s38;
    always #40 s39 = ~s39;
    always #3 c = c + 1;
endmodule

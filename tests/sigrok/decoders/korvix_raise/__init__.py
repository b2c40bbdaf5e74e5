# SPDX-License-Identifier: GPL-3.0-or-later
##
## A protocol decoder for the Korvix tests: one option of each type, two annotation rows,
## and an error raised after its first annotation.
##

'''
Puts out one note at the first rising edge of its data channel, then raises an error.
'''

from .pd import Decoder

// SPDX-License-Identifier: GPL-3.0-or-later
// libsigrokdecode through dlopen: every call of the library and of the GLib it brings goes
// through the function table below, so nothing of either is linked into the program.
#include "sigrok/SigrokLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

#if __has_include(<libsigrokdecode/libsigrokdecode.h>)
// Runs sigrok protocol decoders over a capture and hands their annotations back as plain rows. The
// library is opened on first need, under mutex_, and one attempt decides for the whole run. Decode
// checks the stack and converts its settings first, then builds a session with one instance per
// layer and feeds the samples in blocks, while the Collect callback files annotations into the
// result. Library messages gather in a shared log text that becomes part of the error reasons.
// Without the library's headers, a second set of definitions offers no decoders.
#define KORVIX_WITH_SIGROK 1
#include <libsigrokdecode/libsigrokdecode.h>
#endif

#include "base/NumberText.h"

// One common name is enough: inputs {"i2c"} fit outputs {"i2c", "other"}. A decoder that lists no
// inputs takes nothing.
bool SigrokDecoderInfo::Takes(const SigrokDecoderInfo& below) const {
    for (const auto& in : inputs)
        if (std::find(below.outputs.begin(), below.outputs.end(), in) != below.outputs.end()) return true;
    return false;
}

namespace {

constexpr const char* kUnavailable = "The sigrok decoders are not available: ";
// One block is 256 × 8 = 2048 bytes. A larger block would make cancelling slower to take effect.
constexpr std::size_t kSendBlock = 256;  // entries fed to the decoders at a time

// The last error lines the library logged (a decoder's Python traceback among them).
std::mutex logMutex;
// Guarded by logMutex and not by the library's mutex_, because messages arrive from inside library
// calls made while mutex_ is held.
std::string logText;
constexpr std::size_t kLogKept = 4000;

// Ends the text with a newline and keeps its last 4000 bytes. With 3990 held, a line of 30 plus
// its newline makes 4021, so the oldest 21 go, even in the middle of a line.
void KeepLog(const std::string& line) {
    const std::lock_guard lock(logMutex);
    logText += line;
    if (!logText.empty() && logText.back() != '\n') logText += '\n';
    if (logText.size() > kLogKept) logText.erase(0, logText.size() - kLogKept);
}

// Empties the log as it reads it, so callers also use it to throw old messages away. Trailing
// newlines go because the text is put inside sentences.
std::string TakeLog() {
    const std::lock_guard lock(logMutex);
    std::string s;
    s.swap(logText);
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// Takes a decimal comma as well as a point: "2,5" gives 2.5. The whole text has to be a finite
// number, so "2.5V", "inf" and an empty text give nullopt.
std::optional<double> Real(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Joins texts into one string without a temporary per part.
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::string s;
    ((s += parts), ...);
    return s;
}

// The shortest text that reads back as the same value, with a point in any locale: 0.5 gives
// "0.5".
std::string RealText(double v) {
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

}  // namespace

#ifdef KORVIX_WITH_SIGROK

// One entry per function of the table; clang-format 14 does not settle on one layout of a
// macro this long, so it is laid out by hand.
// clang-format off
#define KORVIX_SIGROK_FUNCTIONS(X) \
    X(srd_init) \
    X(srd_session_new) \
    X(srd_session_start) \
    X(srd_session_metadata_set) \
    X(srd_session_send) \
    X(srd_session_terminate_reset) \
    X(srd_session_destroy) \
    X(srd_pd_output_callback_add) \
    X(srd_decoder_list) \
    X(srd_decoder_get_by_id) \
    X(srd_decoder_load) \
    X(srd_decoder_load_all) \
    X(srd_inst_new) \
    X(srd_inst_channel_set_all) \
    X(srd_inst_stack) \
    X(srd_log_callback_set) \
    X(srd_log_loglevel_set) \
    X(srd_strerror) \
    X(g_hash_table_new_full) \
    X(g_hash_table_insert) \
    X(g_hash_table_destroy) \
    X(g_str_hash) \
    X(g_str_equal) \
    X(g_variant_new_int64) \
    X(g_variant_new_double) \
    X(g_variant_new_string) \
    X(g_variant_new_int32) \
    X(g_variant_new_uint64) \
    X(g_variant_ref_sink) \
    X(g_variant_unref) \
    X(g_variant_get_type_string) \
    X(g_variant_get_int64) \
    X(g_variant_get_double) \
    X(g_variant_get_string)
// clang-format on

struct SigrokLibrary::Api {
// Takes the pointer's type from the header's declaration, so a call through the table is
// type-checked like a direct one. A further library function has to be added to the list above
// before it can be called.
#define KORVIX_SIGROK_POINTER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
    KORVIX_SIGROK_FUNCTIONS(KORVIX_SIGROK_POINTER)
#undef KORVIX_SIGROK_POINTER
    void* handle = nullptr;
    // Set once the whole decoder collection has been loaded; read and written under mutex_.
    bool allLoaded = false;
};

namespace {

// Errors and warnings are kept, chattier levels dropped. A message longer than 2047 characters is
// cut by vsnprintf.
int LogLine(void* /*data*/, int level, const char* format, va_list args) {
    if (level > SRD_LOG_WARN) return SRD_OK;
    char buf[2048];
    std::vsnprintf(buf, sizeof buf, format, args);
    KeepLog(buf);
    return SRD_OK;
}

// Copies the texts, so the result does not depend on the library's memory. Null entries are
// skipped and a null list gives an empty vector.
std::vector<std::string> Strings(const GSList* list) {
    std::vector<std::string> out;
    for (const GSList* l = list; l; l = l->next)
        if (l->data) out.emplace_back(static_cast<const char*>(l->data));
    return out;
}

std::string Text(const char* s) {
    return s ? std::string(s) : std::string();
}

// GLib's type strings decide: "x" is a 64-bit integer, "d" a double, "s" a string. A value of
// another type becomes an empty text of type kText.
std::string ValueText(const SigrokLibrary::Api& api, GVariant* v, SigrokOptionType& type) {
    const std::string t = api.g_variant_get_type_string(v);
    if (t == "x") {
        type = SigrokOptionType::kInteger;
        return std::to_string(api.g_variant_get_int64(v));
    }
    if (t == "d") {
        type = SigrokOptionType::kReal;
        return RealText(api.g_variant_get_double(v));
    }
    type = SigrokOptionType::kText;
    return t == "s" ? Text(api.g_variant_get_string(v, nullptr)) : std::string();
}

// Copies the declaration into plain strings and numbers; the caller holds mutex_, as the library's
// lists are read here.
SigrokDecoderInfo Describe(const SigrokLibrary::Api& api, const srd_decoder& d) {
    SigrokDecoderInfo info;
    info.id = Text(d.id);
    info.name = Text(d.name);
    info.longName = Text(d.longname);
    info.description = Text(d.desc);
    info.licence = Text(d.license);
    info.inputs = Strings(d.inputs);
    info.outputs = Strings(d.outputs);
    // Pass 0 takes the required channels and pass 1 the optional ones, which gives the order the
    // struct promises.
    for (int optional = 0; optional < 2; ++optional)
        for (const GSList* l = optional ? d.opt_channels : d.channels; l; l = l->next) {
            const auto* c = static_cast<const srd_channel*>(l->data);
            info.channels.push_back({Text(c->id), Text(c->name), Text(c->desc), optional == 1});
        }
    for (const GSList* l = d.options; l; l = l->next) {
        const auto* o = static_cast<const srd_decoder_option*>(l->data);
        SigrokOptionInfo option;
        option.id = Text(o->id);
        option.description = Text(o->desc);
        // The default's type becomes the option's type, and Decode later converts the user's text
        // to it. Without a default the option stays text.
        if (o->def) option.defaultValue = ValueText(api, o->def, option.type);
        for (const GSList* v = o->values; v; v = v->next) {
            // The types of the listed choices are dropped, so that they cannot override the one
            // taken from the default.
            SigrokOptionType ignored{};
            option.choices.push_back(ValueText(api, static_cast<GVariant*>(v->data), ignored));
        }
        info.options.push_back(std::move(option));
    }
    for (const GSList* l = d.annotations; l; l = l->next) {
        const auto* pair = static_cast<char* const*>(l->data);
        // A class without a name still gets an entry, because a class number is an index into this
        // list.
        info.annotationClasses.push_back(pair && pair[0] ? pair[0] : "");
    }
    for (const GSList* l = d.annotation_rows; l; l = l->next) {
        const auto* r = static_cast<const srd_decoder_annotation_row*>(l->data);
        SigrokRowInfo row{Text(r->id), Text(r->desc), {}};
        // The class number is stored in the list's pointer itself, not in memory it points to.
        for (const GSList* c = r->ann_classes; c; c = c->next)
            row.classes.push_back(GPOINTER_TO_INT(c->data));
        info.rows.push_back(std::move(row));
    }
    // Without this row the annotations would have no place to go. Three classes and no declared
    // row give one row with classes 0, 1 and 2, named after the decoder.
    if (info.rows.empty()) {
        SigrokRowInfo all{info.id, info.longName, {}};
        for (std::size_t c = 0; c < info.annotationClasses.size(); ++c)
            all.classes.push_back(static_cast<int>(c));
        info.rows.push_back(std::move(all));
    }
    return info;
}

// A GHashTable of string keys and GVariant values, destroyed with its values.
class VariantTable {
  public:
    // The table frees no keys but drops its reference to a value when that is replaced or the
    // table is destroyed.
    explicit VariantTable(const SigrokLibrary::Api& api)
        : api_(api),
          table_(api.g_hash_table_new_full(api.g_str_hash, api.g_str_equal, nullptr,
                                           reinterpret_cast<GDestroyNotify>(api.g_variant_unref))) {}
    ~VariantTable() { api_.g_hash_table_destroy(table_); }
    // A copy would destroy the same GHashTable a second time.
    VariantTable(const VariantTable&) = delete;
    VariantTable& operator=(const VariantTable&) = delete;
    // The key's text must outlive the table.
    void Insert(const std::string& key, GVariant* value) {
        // A new GVariant has a floating reference; ref_sink makes it the table's own, to match the
        // unref on removal. A key inserted twice keeps the later value.
        api_.g_hash_table_insert(table_, const_cast<char*>(key.c_str()), api_.g_variant_ref_sink(value));
    }
    GHashTable* get() const { return table_; }

  private:
    const SigrokLibrary::Api& api_;
    GHashTable* table_;
};

// One layer of the stack while it decodes.
struct Layer {
    SigrokDecoderInfo info;
    // Null until Decode creates it; Collect compares it to find the layer an annotation came from.
    srd_decoder_inst* instance = nullptr;
    std::vector<int> classRow;  // annotation class → index into the result's rows
};

// Passed to Collect as its context. The pointers lead to locals of Decode, which outlive the
// session. Collect raises the two flags, and Decode reads them after feeding.
struct Collector {
    std::vector<Layer>* layers = nullptr;
    SigrokDecodeResult* result = nullptr;
    std::size_t count = 0;
    std::size_t maxAnnotations = 0;
    std::chrono::steady_clock::time_point deadline;
    bool tooMany = false;
    bool tooLate = false;
};

// Sample numbers beyond 32 bits stop at the largest value instead of wrapping: 3000000000 becomes
// 2147483647.
std::int32_t Entry(std::uint64_t sample) {
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(sample, std::numeric_limits<std::int32_t>::max()));
}

// Called by the library for each annotation while samples are being sent. It can drop an
// annotation but not stop the decoding; the feeding loop in Decode does that.
void Collect(srd_proto_data* data, void* context) {
    auto& c = *static_cast<Collector*>(context);
    if (!data || !data->pdo || !data->data) return;
    // With a limit of 1000, the annotation after the 1000th stored one raises the flag.
    // Annotations of hidden rows are not counted.
    if (c.count >= c.maxAnnotations) {
        c.tooMany = true;
        return;
    }
    if (std::chrono::steady_clock::now() > c.deadline) {
        c.tooLate = true;
        return;
    }
    for (const Layer& layer : *c.layers) {
        // The callback serves all layers at once, so the sending instance tells whose class
        // numbers these are.
        if (layer.instance != data->pdo->di) continue;
        const auto* a = static_cast<const srd_proto_data_annotation*>(data->data);
        // A class number outside the decoder's declared list has no row to go to and is dropped.
        if (a->ann_class < 0 || static_cast<std::size_t>(a->ann_class) >= layer.classRow.size()) return;
        const int row = layer.classRow[static_cast<std::size_t>(a->ann_class)];
        // A negative index means that the class is in no row being shown.
        if (row < 0) return;
        // An annotation can bring several wordings of the same thing; the first is taken.
        const std::string text = a->ann_text && a->ann_text[0] ? a->ann_text[0] : "";
        c.result->rows[static_cast<std::size_t>(row)].items.push_back(
            {Entry(data->start_sample), Entry(data->end_sample), text, AnnotationKind::Box});
        ++c.count;
        return;
    }
}

}  // namespace

SigrokLibrary::SigrokLibrary() = default;

SigrokLibrary::~SigrokLibrary() = default;  // the library stays loaded until the process ends

// The caller holds mutex_. The result of the first attempt stands: later calls return it without
// touching the library again.
bool SigrokLibrary::OpenLocked() {
    if (tried_) return api_ != nullptr;
    // Set before the work, so that each early return below also counts as the one attempt.
    tried_ = true;
    const char* override = std::getenv("KORVIX_SIGROKDECODE_LIBRARY");
    // A variable that is set but empty counts as unset.
    const char* file = override && *override ? override : kSigrokLibraryName;
    // Global: the interpreter's own extension modules look for its symbols there.
    void* handle = dlopen(file, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* why = dlerror();
        reason_ = Cat(kUnavailable, file, " could not be loaded (", why ? why : "not found",
                      "); install the package libsigrokdecode4.");
        return false;
    }
    auto api = std::make_unique<Api>();
    api->handle = handle;
// Looks a function up by its own name and gives up on the first one missing, leaving api_ null, so
// a partly filled table is not used.
#define KORVIX_SIGROK_LOAD(name)                                                        \
    api->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));              \
    if (!api->name) {                                                                   \
        reason_ = Cat(kUnavailable, file, " has no " #name "; it is not version 0.5."); \
        return false;                                                                   \
    }
    KORVIX_SIGROK_FUNCTIONS(KORVIX_SIGROK_LOAD)
#undef KORVIX_SIGROK_LOAD
    api->srd_log_callback_set(LogLine, nullptr);
    // Null asks for the library's default decoder folders. The log callback is in place by now, so
    // messages from a failed start end up in the reason below.
    const int rc = api->srd_init(nullptr);
    if (rc != SRD_OK) {
        const std::string log = TakeLog();
        reason_ = Cat(kUnavailable, "libsigrokdecode could not start Python or find its decoders (",
                      api->srd_strerror(rc), log.empty() ? "" : ": ", log, ").");
        return false;
    }
    // Assigned last: a non-null api_ means that all functions were found and the library has
    // started.
    api_ = std::move(api);
    return true;
}

#else  // built without the library's headers

// Keeps Api a complete type for the destructor below; nothing in this build creates one.
struct SigrokLibrary::Api {
    bool allLoaded = false;
};

SigrokLibrary::SigrokLibrary() = default;
SigrokLibrary::~SigrokLibrary() = default;

// api_ stays null here, so Opened also answers false.
bool SigrokLibrary::OpenLocked() {
    tried_ = true;
    reason_ = Cat(kUnavailable, "this Korvix was built without the libsigrokdecode headers.");
    return false;
}

#endif

// Created on the first call; C++ makes that creation thread-safe.
SigrokLibrary& SigrokLibrary::Instance() {
    static SigrokLibrary library;
    return library;
}

// The first call does the loading and can take a while, as it starts Python.
bool SigrokLibrary::Available() {
    const std::lock_guard lock(mutex_);
    return OpenLocked();
}

// Does not try to open the library, so it is meaningful after a failed Available.
std::string SigrokLibrary::Reason() {
    const std::lock_guard lock(mutex_);
    return reason_;
}

// Unlike Available, this asks without causing the library to be loaded.
bool SigrokLibrary::Opened() {
    const std::lock_guard lock(mutex_);
    return api_ != nullptr;
}

#ifdef KORVIX_WITH_SIGROK

std::vector<SigrokDecoderInfo> SigrokLibrary::Decoders() {
    const std::lock_guard lock(mutex_);
    std::vector<SigrokDecoderInfo> out;
    if (!OpenLocked()) return out;
    // Loading the whole collection is done once; later calls go straight to the library's list.
    if (!api_->allLoaded) {
        api_->srd_decoder_load_all();
        api_->allLoaded = true;
        TakeLog();  // a decoder that does not load is simply not listed
    }
    for (const GSList* l = api_->srd_decoder_list(); l; l = l->next)
        out.push_back(Describe(*api_, *static_cast<const srd_decoder*>(l->data)));
    // Sorted by id, so the order does not depend on how the library loaded them.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return out;
}

std::optional<SigrokDecoderInfo> SigrokLibrary::Decoder(const std::string& id) {
    const std::lock_guard lock(mutex_);
    if (!OpenLocked()) return std::nullopt;
    const srd_decoder* d = api_->srd_decoder_get_by_id(id.c_str());
    // Loads just this decoder when it is not there yet, which spares a decoding the cost of
    // loading the whole collection.
    if (!d && api_->srd_decoder_load(id.c_str()) == SRD_OK) d = api_->srd_decoder_get_by_id(id.c_str());
    // Messages about this lookup must not turn up in a later error text.
    TakeLog();
    if (!d) return std::nullopt;
    return Describe(*api_, *d);
}

// Available, Reason and Decoder lock mutex_ themselves, so they are called before this method
// takes the lock. A stack that does not fit sets both refused and error; other failures set error
// alone.
SigrokDecodeResult SigrokLibrary::Decode(const CaptureBuffer& capture, double samplePeriod,
                                         const SigrokStack& stack, const SigrokLimits& limits) {
    SigrokDecodeResult result;
    if (!Available()) {
        result.error = Reason();
        return result;
    }
    if (stack.layers.empty()) return result;
    std::vector<Layer> layers;
    for (const SigrokLayer& l : stack.layers) {
        auto info = Decoder(l.decoder);
        if (!info) {
            result.refused = true;
            result.error = Cat("There is no sigrok decoder '", l.decoder, "'.");
            return result;
        }
        // The bottom layer is fed raw samples, so it has to list "logic" among its inputs.
        if (layers.empty() &&
            std::find(info->inputs.begin(), info->inputs.end(), "logic") == info->inputs.end()) {
            result.refused = true;
            result.error =
                Cat("The decoder ", info->id, " reads the output of another decoder; stack it on one.");
            return result;
        }
        // A layer is checked against its direct neighbour below, not against the whole stack.
        if (!layers.empty() && !info->Takes(layers.back().info)) {
            result.refused = true;
            result.error =
                Cat("The decoder ", info->id, " cannot take the output of ", layers.back().info.id, ".");
            return result;
        }
        layers.push_back({std::move(*info), nullptr, {}});
    }

    // Held to the end, so decodings run one at a time and other calls wait for them. api_ is not
    // null here, as Available succeeded and nothing resets it.
    const std::lock_guard lock(mutex_);
    const Api& api = *api_;
    // Starts with an empty log, so that the text taken at the end belongs to this decoding.
    TakeLog();
    // Every key checked and converted before the session exists.
    std::vector<std::unique_ptr<VariantTable>> options;
    // One table is enough, since the bottom layer is the only one that reads signals.
    std::unique_ptr<VariantTable> channels;
    bool anySignal = false;
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const SigrokDecoderInfo& info = layers[k].info;
        const SigrokLayer& given = stack.layers[k];
        options.push_back(std::make_unique<VariantTable>(api));
        if (k == 0) channels = std::make_unique<VariantTable>(api);
        for (const auto& assignment : given.assignments) {
            const std::string& key = assignment.first;
            const std::string& value = assignment.second;
            // Channels are looked up before options, so a key that is both counts as the channel.
            const auto channel = std::find_if(info.channels.begin(), info.channels.end(),
                                              [&](const auto& c) { return c.id == key; });
            if (channel != info.channels.end()) {
                const int signal = ParseSigrokSignal(value);
                if (k != 0) {
                    result.refused = true;
                    result.error =
                        Cat(info.id, " reads the decoder below it; it takes no channel ", key, ".");
                    return result;
                }
                // A negative number stands for a value that names no signal.
                if (signal < 0) {
                    result.refused = true;
                    result.error =
                        Cat(info.id, ": channel ", key,
                            " takes a signal ACLK, BCLK, A0-A15, B0-B15 or 0-33, not '", value, "'.");
                    return result;
                }
                // The library reads channel numbers as 32-bit integers, unlike integer options,
                // which are 64-bit.
                channels->Insert(key, api.g_variant_new_int32(signal));
                anySignal = true;
                continue;
            }
            const auto option = std::find_if(info.options.begin(), info.options.end(),
                                             [&](const auto& o) { return o.id == key; });
            if (option == info.options.end()) {
                result.refused = true;
                result.error = Cat(info.id, " has no channel or option '", key, "'.");
                return result;
            }
            // Compared as text, before any conversion: a choice listed as 1.5 accepts "1.5" but
            // not "1.50".
            if (!option->choices.empty() &&
                std::find(option->choices.begin(), option->choices.end(), value) == option->choices.end()) {
                std::string list;
                for (const auto& c : option->choices) list += Cat(list.empty() ? "" : ", ", c);
                result.refused = true;
                result.error = Cat(info.id, ": option ", key, " takes one of ", list, ", not '", value, "'.");
                return result;
            }
            // Stays null when the text does not convert to the option's type, which is then
            // refused below. A text option accepts any value.
            GVariant* v = nullptr;
            if (option->type == SigrokOptionType::kInteger) {
                if (const auto i = shell::ParseWholeNumber(value)) v = api.g_variant_new_int64(*i);
            } else if (option->type == SigrokOptionType::kReal) {
                if (const auto d = Real(value)) v = api.g_variant_new_double(*d);
            } else {
                v = api.g_variant_new_string(value.c_str());
            }
            if (!v) {
                result.refused = true;
                result.error = Cat(info.id, ": option ", key, " takes ",
                                   option->type == SigrokOptionType::kInteger ? "a whole number" : "a number",
                                   ", not '", value, "'.");
                return result;
            }
            // The key is the copy in layers, which gains no more elements, so its text stays in
            // place until the table is gone.
            options.back()->Insert(option->id, v);
        }
        // Runs after the assignments, once unknown keys and bad values have been refused.
        if (k == 0)
            for (const auto& c : info.channels)
                if (!c.optional && !SigrokAssignment(given, c.id)) {
                    result.refused = true;
                    result.error = Cat(info.id, " needs a signal for its channel ", c.id, " (", c.name, ").");
                    return result;
                }
        for (const std::string& hidden : given.hiddenRows)
            if (std::none_of(info.rows.begin(), info.rows.end(),
                             [&](const auto& r) { return r.id == hidden; })) {
                result.refused = true;
                result.error = Cat(info.id, " has no annotation row '", hidden, "'.");
                return result;
            }
    }
    for (std::size_t k = 0; k < layers.size(); ++k) {
        Layer& layer = layers[k];
        // Classes start at -1, meaning not shown, and get a row only from the loop below.
        layer.classRow.assign(layer.info.annotationClasses.size(), -1);
        for (const auto& row : layer.info.rows) {
            if (!SigrokRowShown(stack.layers[k], row.id)) continue;
            // Rows of all layers share one list. If the bottom layer shows two rows, they are 0
            // and 1, and the next layer's first row is 2. A class listed in two shown rows goes to
            // the later one.
            const int index = static_cast<int>(result.rows.size());
            for (int c : row.classes)
                if (c >= 0 && static_cast<std::size_t>(c) < layer.classRow.size())
                    layer.classRow[static_cast<std::size_t>(c)] = index;
            result.rows.push_back({layer.info.id, row.id, row.description, {}});
        }
    }

    // Given no channels at all, libsigrokdecode reads signals 0, 1, ... in their place: a
    // decoder whose channels all stay without a signal reads none, and its rows stay empty.
    if (!anySignal && !layers[0].info.channels.empty()) return result;

    // The samples: one 8-byte word per entry, bit n is signal n.
    const bool packed = capture.compressed != 0;
    const std::size_t entries = packed ? kCaptureWords / 2 : kCaptureWords;
    std::vector<std::uint64_t> words(entries);
    // A packed capture supplies every second word, starting with word 0: entry 3 is word 6.
    // Copying them together gives the library the unbroken run of words it expects.
    for (std::size_t e = 0; e < entries; ++e) words[e] = capture.words[packed ? 2 * e : e];

    srd_session* session = nullptr;
    if (api.srd_session_new(&session) != SRD_OK) {
        result.error = "libsigrokdecode could not open a session.";
        return result;
    }
    // The values follow the member order of Collector. The time limit starts here, so it covers
    // the setup of the instances but not the checks above; 2.5 s become 2500000 microseconds.
    Collector collector{&layers,
                        &result,
                        0,
                        limits.maxAnnotations,
                        std::chrono::steady_clock::now() +
                            std::chrono::microseconds(static_cast<std::int64_t>(limits.maxSeconds * 1e6)),
                        false,
                        false};
    std::string failure;
    // Goes from the bottom up, because a layer is stacked on an instance that has to exist
    // already. The first failure ends the loop but still reaches the clean-up below.
    for (std::size_t k = 0; k < layers.size() && failure.empty(); ++k) {
        layers[k].instance = api.srd_inst_new(session, layers[k].info.id.c_str(), options[k]->get());
        if (!layers[k].instance)
            failure = Cat(layers[k].info.id, " could not be set up");
        else if (k == 0 && api.srd_inst_channel_set_all(layers[0].instance, channels->get()) != SRD_OK)
            failure = Cat(layers[0].info.id, " refused its channels");
        else if (k > 0 && api.srd_inst_stack(session, layers[k - 1].instance, layers[k].instance) != SRD_OK)
            failure = Cat(layers[k].info.id, " could not be stacked on ", layers[k - 1].info.id);
    }
    int rc = SRD_OK;
    if (failure.empty()) {
        // Registered before the start, so that no annotation is missed.
        api.srd_pd_output_callback_add(session, SRD_OUTPUT_ANN, Collect, &collector);
        // A period of 1e-8 s gives a rate of 100000000 Hz. A zero, negative, infinite or NaN
        // period sends no rate.
        if (samplePeriod > 0.0 && std::isfinite(samplePeriod))
            api.srd_session_metadata_set(
                session, SRD_CONF_SAMPLERATE,
                api.g_variant_new_uint64(static_cast<std::uint64_t>(std::llround(1.0 / samplePeriod))));
        rc = api.srd_session_start(session);
        if (rc != SRD_OK) failure = "the decoders could not start";
    }
    // Fed in blocks, so that a cancelled or overdue decoding stops within one block.
    bool cancelled = false;
    for (std::size_t from = 0; failure.empty() && from < entries; from += kSendBlock) {
        if (limits.cancel && limits.cancel->load()) {
            cancelled = true;
            break;
        }
        // Checked here as well as in Collect, since decoders that put nothing out never reach the
        // check there.
        if (std::chrono::steady_clock::now() > collector.deadline) {
            collector.tooLate = true;
            break;
        }
        // The last block holds what is left when the entries do not divide evenly by 256.
        const std::size_t count = std::min(kSendBlock, entries - from);
        // The range is in absolute sample numbers with its end excluded: the second block is 256
        // to 512. The last argument is the size of one sample, 8 bytes.
        rc = api.srd_session_send(session, from, from + count,
                                  reinterpret_cast<const std::uint8_t*>(words.data() + from),
                                  count * sizeof(std::uint64_t), sizeof(std::uint64_t));
        if (rc != SRD_OK) failure = "the decoder raised an error";
    }
    // Ends the decoders' work before their session is freed. Both calls are made after a failure
    // or a cancel too, while the collector and the option tables still exist.
    api.srd_session_terminate_reset(session);
    api.srd_session_destroy(session);
    // Taken after the session is gone, so that messages from ending it are included.
    const std::string log = TakeLog();
    // One reason is reported, in this order: cancelled, failed, too many, too late. The rows
    // gathered until then stay in the result in each case.
    if (cancelled) {
        result.error = "The sigrok decoding was cancelled.";
    } else if (!failure.empty()) {
        result.error = Cat("The sigrok decoder stopped: ", failure, log.empty() ? "." : ":\n", log);
    } else if (collector.tooMany) {
        result.error = Cat("The sigrok decoders put out more than ", std::to_string(limits.maxAnnotations),
                           " annotations; the rest is not shown.");
    } else if (collector.tooLate) {
        result.error = Cat("The sigrok decoders took longer than ", RealText(limits.maxSeconds),
                           " s; what they put out after that is not shown.");
    }
    // The drawing order is by start; a stable sort keeps annotations with the same start as the
    // decoder sent them.
    for (auto& row : result.rows)
        std::stable_sort(row.items.begin(), row.items.end(),
                         [](const auto& a, const auto& b) { return a.firstEntry < b.firstEntry; });
    return result;
}

#else

std::vector<SigrokDecoderInfo> SigrokLibrary::Decoders() {
    return {};
}

std::optional<SigrokDecoderInfo> SigrokLibrary::Decoder(const std::string&) {
    return std::nullopt;
}

SigrokDecodeResult SigrokLibrary::Decode(const CaptureBuffer&, double, const SigrokStack&,
                                         const SigrokLimits&) {
    SigrokDecodeResult result;
    result.error = Reason();
    return result;
}

#endif

// Uses the checks of a real decoding, so the two cannot disagree about a stack. It waits while
// another decoding holds mutex_. When the library cannot be opened the answer is nullopt, because
// that is an error but not a refusal.
std::optional<std::string> SigrokLibrary::Refusal(const SigrokStack& stack) {
    // A decoding cancelled before its first block checks the whole stack and feeds nothing.
    const std::atomic<bool> cancel{true};
    SigrokLimits limits;
    limits.cancel = &cancel;
    // A stack that fits comes back with the cancelled message but without refused, which the next
    // line reads as no objection.
    const SigrokDecodeResult r = Decode(CaptureBuffer{}, 0.0, stack, limits);
    if (!r.refused) return std::nullopt;
    return r.error;
}

/*
 * Converts between a raw EXIF block and property dictionaries keyed by tag name, using libexif.
 * readExif parses the block and turns the IFD0, Exif and GPS directories into dictionaries through
 * readIfd and valueOf, then copies a valid orientation. buildExif starts from a base block or
 * fresh data, writes each dictionary back through putValue, which picks a format and encodes bytes
 * via putNumbers and putEntry, and then serializes the result. GPS keys lose their "GPS" prefix on
 * read and regain it on write, so both directions use the same key names. Only text, numbers and
 * arrays of numbers are carried.
 */
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cg/Codecs.h"
#include "platform/ns/Array.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace cg::codec {

namespace {

// The library's names for GPS tags carry this prefix; keys in the GPS dictionary leave it out.
constexpr std::string_view kGpsPrefix = "GPS";

// GPS tags whose three rationals (degrees, minutes, seconds) read as one decimal number.
bool isDegreesTag(ExifTag tag) {
    return tag == EXIF_TAG_GPS_LATITUDE || tag == EXIF_TAG_GPS_LONGITUDE || tag == EXIF_TAG_GPS_DEST_LATITUDE ||
           tag == EXIF_TAG_GPS_DEST_LONGITUDE;
}

// Gives the tag's name as it appears in the given directory, or an empty string when the tag has
// no name there, which callers treat as "skip". In the GPS directory the prefix is stripped, so
// "GPSLatitude" becomes "Latitude".
std::string keyFor(ExifTag tag, ExifIfd ifd) {
    const char* name = exif_tag_get_name_in_ifd(tag, ifd);
    if (!name) return {};
    std::string_view key(name);
    if (ifd == EXIF_IFD_GPS && key.starts_with(kGpsPrefix)) key.remove_prefix(kGpsPrefix.size());
    return std::string(key);
}

// The component's offset is i times the format's unit size, read in the block's byte order. The
// caller must already know the data covers component i. A rational with a zero denominator reads
// as 0 instead of dividing, and any format not listed, such as ASCII or UNDEFINED, reads as 0.
double numberAt(const ExifEntry& e, ExifByteOrder order, unsigned long i) {
    const unsigned char* p = e.data + i * exif_format_get_size(e.format);
    switch (e.format) {
        case EXIF_FORMAT_BYTE: return *p;
        case EXIF_FORMAT_SBYTE: return static_cast<signed char>(*p);
        case EXIF_FORMAT_SHORT: return exif_get_short(p, order);
        case EXIF_FORMAT_SSHORT: return exif_get_sshort(p, order);
        case EXIF_FORMAT_LONG: return exif_get_long(p, order);
        case EXIF_FORMAT_SLONG: return exif_get_slong(p, order);
        case EXIF_FORMAT_RATIONAL: {
            const ExifRational r = exif_get_rational(p, order);
            return r.denominator ? static_cast<double>(r.numerator) / r.denominator : 0;
        }
        case EXIF_FORMAT_SRATIONAL: {
            const ExifSRational r = exif_get_srational(p, order);
            return r.denominator ? static_cast<double>(r.numerator) / r.denominator : 0;
        }
        default: return 0;
    }
}

// Yields a string, a number or an array of numbers, or an empty Id, which drops the entry. The
// size check makes every numberAt call below stay inside the data.
ns::Id valueOf(const ExifEntry& e, ExifByteOrder order, ExifIfd ifd) {
    const std::size_t unit = static_cast<std::size_t>(exif_format_get_size(e.format));
    if (!e.data || unit == 0 || e.size < unit * e.components) return {};
    if (e.format == EXIF_FORMAT_ASCII) {
        // Text is cut at its first NUL, so the terminator and any padding after it never reach the
        // string.
        std::string text(reinterpret_cast<const char*>(e.data), e.size);
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        return ns::str(std::move(text));
    }
    // A user comment starts with an 8-byte character-code header that is skipped; the rest is
    // taken as text whatever that header says.
    if (e.tag == EXIF_TAG_USER_COMMENT && e.format == EXIF_FORMAT_UNDEFINED && e.size >= 8) {
        std::string text(reinterpret_cast<const char*>(e.data) + 8, e.size - 8);
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        return ns::str(std::move(text));
    }
    // Any other undefined-format data has no reading here and is dropped.
    if (e.format == EXIF_FORMAT_UNDEFINED || e.components == 0) return {};
    const bool rational = e.format == EXIF_FORMAT_RATIONAL || e.format == EXIF_FORMAT_SRATIONAL;
    // Degrees, minutes and seconds fold into one decimal: 37/1, 30/1, 36/1 gives 37 + 0.5 + 0.01 =
    // 37.51.
    if (ifd == EXIF_IFD_GPS && isDegreesTag(e.tag) && e.components == 3) {
        return ns::Number::withDouble(numberAt(e, order, 0) + numberAt(e, order, 1) / 60 +
                                      numberAt(e, order, 2) / 3600);
    }
    // The time stamp becomes "HH:MM:SS.ss", so 14, 5, 9.5 gives "14:05:09.50"; putValue parses the
    // same form back.
    if (ifd == EXIF_IFD_GPS && e.tag == EXIF_TAG_GPS_TIME_STAMP && e.components == 3) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%05.2f", static_cast<int>(numberAt(e, order, 0)),
                      static_cast<int>(numberAt(e, order, 1)), numberAt(e, order, 2));
        return ns::str(text);
    }
    // Rationals keep their fractions as doubles, and integer formats become integer numbers, so a
    // SHORT 3 reads as 3 rather than 3.0 and is written back as an integer format.
    auto one = [&](unsigned long i) -> ns::Id {
        const double v = numberAt(e, order, i);
        if (rational) return ns::Number::withDouble(v);
        return ns::Number::withInt(static_cast<std::int64_t>(v));
    };
    // A single component is a plain number; several become an array in component order.
    if (e.components == 1) return one(0);
    auto values = ns::make<ns::MutableArray>();
    for (unsigned long i = 0; i < e.components; ++i) values->addObject(one(i));
    return values;
}

// Returns an empty reference when the directory is missing, has no entries, or none of its entries
// yields both a key and a value. Entries with unknown names or unreadable values are skipped
// without notice.
ns::Ref<ns::Dictionary> readIfd(ExifData* data, ExifIfd ifd) {
    ExifContent* content = data->ifd[ifd];
    if (!content || content->count == 0) return {};
    auto dict = ns::make<ns::MutableDictionary>();
    const ExifByteOrder order = exif_data_get_byte_order(data);
    for (unsigned i = 0; i < content->count; ++i) {
        const ExifEntry& e = *content->entries[i];
        const std::string key = keyFor(e.tag, ifd);
        if (key.empty()) continue;
        if (ns::Id value = valueOf(e, order, ifd)) dict->setObject(value, key);
    }
    return dict->count() ? dict : ns::Ref<ns::Dictionary>();
}

// Holds one reference to the parsed data and drops it on scope exit, so every early return in
// readExif and buildExif releases it.
struct ExifDataHandle {
    ExifData* data;
    ~ExifDataHandle() {
        if (data) exif_data_unref(data);
    }
};

// Replaces any entry with this tag in the directory by a new one that holds a copy of the bytes.
// The content keeps its own reference once the entry is added, so dropping ours afterwards leaves
// the content as sole owner.
void putEntry(ExifData* data, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned long components,
              const std::vector<unsigned char>& bytes) {
    ExifContent* content = data->ifd[ifd];
    if (ExifEntry* old = exif_content_get_entry(content, tag)) exif_content_remove_entry(content, old);
    ExifEntry* entry = exif_entry_new();
    entry->tag = tag;
    entry->format = format;
    entry->components = components;
    entry->size = static_cast<unsigned>(bytes.size());
    // The entry frees its data with the library's default allocator, which is the C allocator.
    entry->data = static_cast<unsigned char*>(std::calloc(1, bytes.size() ? bytes.size() : 1));
    std::memcpy(entry->data, bytes.data(), bytes.size());
    exif_content_add_entry(content, entry);
    exif_entry_unref(entry);
}

// Negatives clamp to 0. Whole numbers below 4e9 get denominator 1. Fractions below 4e4 get 100000,
// which keeps five decimals, so 12.345 becomes 1234500/100000. Larger values round to a whole
// number over 1, so the numerator still fits in 32 bits.
ExifRational toRational(double v) {
    v = std::max(0.0, v);
    const std::uint32_t denominator = v == std::floor(v) && v < 4e9 ? 1 : (v < 4e4 ? 100000 : 1);
    return {static_cast<ExifLong>(std::llround(v * denominator)), denominator};
}

// One negative value makes the whole list signed. Integer lists within 0...65535 use SHORT and
// otherwise use LONG, so {1, 70000} gives LONG and {-1, 2} gives SLONG.
void putNumbers(ExifData* data, ExifIfd ifd, ExifTag tag, const std::vector<double>& values, bool rational) {
    const ExifByteOrder order = exif_data_get_byte_order(data);
    const bool negative = std::any_of(values.begin(), values.end(), [](double v) { return v < 0; });
    const bool fitsShort = std::all_of(values.begin(), values.end(), [](double v) { return v >= 0 && v <= 65535; });
    ExifFormat format = rational ? (negative ? EXIF_FORMAT_SRATIONAL : EXIF_FORMAT_RATIONAL)
                                 : (negative ? EXIF_FORMAT_SLONG : (fitsShort ? EXIF_FORMAT_SHORT : EXIF_FORMAT_LONG));
    // The altitude reference is stored as a single byte whatever format the values chose.
    if (ifd == EXIF_IFD_GPS && tag == EXIF_TAG_GPS_ALTITUDE_REF) format = EXIF_FORMAT_BYTE;
    const std::size_t unit = static_cast<std::size_t>(exif_format_get_size(format));
    std::vector<unsigned char> bytes(unit * values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        unsigned char* p = bytes.data() + i * unit;
        switch (format) {
            case EXIF_FORMAT_BYTE: *p = static_cast<unsigned char>(values[i]); break;
            case EXIF_FORMAT_SHORT: exif_set_short(p, order, static_cast<ExifShort>(values[i])); break;
            case EXIF_FORMAT_LONG: exif_set_long(p, order, static_cast<ExifLong>(values[i])); break;
            case EXIF_FORMAT_SLONG: exif_set_slong(p, order, static_cast<ExifSLong>(values[i])); break;
            case EXIF_FORMAT_RATIONAL: exif_set_rational(p, order, toRational(values[i])); break;
            // Only SRATIONAL reaches this branch. Signed rationals use a fixed denominator of
            // 10000, so -1.5 becomes -15000/10000.
            default:
                exif_set_srational(p, order, {static_cast<ExifSLong>(std::llround(values[i] * 10000)), 10000});
                break;
        }
    }
    putEntry(data, ifd, tag, format, values.size(), bytes);
}

// GPS keys regain the prefix before the tag lookup, and the key must be the name that tag has in
// this directory, or nothing is written. Values other than strings, numbers and arrays are
// ignored.
void putValue(ExifData* data, ExifIfd ifd, const std::string& key, const ns::Id& value) {
    const std::string name = ifd == EXIF_IFD_GPS ? std::string(kGpsPrefix) + key : key;
    const ExifTag tag = exif_tag_from_name(name.c_str());
    // A zero tag means the name is unknown, except for GPSVersionID, whose tag number is itself
    // zero.
    if (tag == 0 && name != "GPSVersionID") return;
    if (keyFor(tag, ifd) != key) return;  // a known name, but not one that lives in this directory
    if (auto text = ns::cast<ns::String>(value)) {
        // A string that does not parse as "H:M:S" writes nothing.
        if (ifd == EXIF_IFD_GPS && tag == EXIF_TAG_GPS_TIME_STAMP) {
            int h = 0, m = 0;
            double s = 0;
            if (std::sscanf(text->str().c_str(), "%d:%d:%lf", &h, &m, &s) == 3)
                putNumbers(data, ifd, tag, {double(h), double(m), s}, true);
            return;
        }
        std::vector<unsigned char> bytes;
        // A user comment gets the 8-byte "ASCII" header that valueOf strips, and no terminator.
        if (tag == EXIF_TAG_USER_COMMENT) {
            static constexpr char ascii[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
            bytes.assign(ascii, ascii + 8);
            bytes.insert(bytes.end(), text->str().begin(), text->str().end());
            putEntry(data, ifd, tag, EXIF_FORMAT_UNDEFINED, bytes.size(), bytes);
            return;
        }
        // Other text is stored NUL-terminated, and the component count includes the terminator.
        bytes.assign(text->str().begin(), text->str().end());
        bytes.push_back(0);
        putEntry(data, ifd, tag, EXIF_FORMAT_ASCII, bytes.size(), bytes);
        return;
    }
    if (auto number = ns::cast<ns::Number>(value)) {
        const double v = number->doubleValue();
        // The absolute value splits into degrees, minutes and seconds: 37.51 gives 37, 30 and
        // (0.51 - 0.5) * 3600 = 36. The sign is dropped.
        if (ifd == EXIF_IFD_GPS && isDegreesTag(tag)) {
            const double a = std::fabs(v), d = std::floor(a), m = std::floor((a - d) * 60);
            putNumbers(data, ifd, tag, {d, m, (a - d - m / 60) * 3600}, true);
            return;
        }
        // The number's own kind decides the format: doubles are written as rationals and integers
        // as integer formats.
        const bool rational = number->kind() == ns::Number::Kind::Double;
        putNumbers(data, ifd, tag, {v}, rational);
        return;
    }
    // A single non-number drops the whole array, and one double among the elements makes every
    // element rational. An empty array writes nothing.
    if (auto array = ns::cast<ns::Array>(value)) {
        std::vector<double> values;
        bool rational = false;
        for (std::size_t i = 0; i < array->count(); ++i) {
            auto n = ns::cast<ns::Number>(array->objectAtIndex(i));
            if (!n) return;
            rational = rational || n->kind() == ns::Number::Kind::Double;
            values.push_back(n->doubleValue());
        }
        if (!values.empty()) putNumbers(data, ifd, tag, values, rational);
    }
}

// Values that are not dictionaries and keys that are not strings are ignored.
void putDictionary(ExifData* data, ExifIfd ifd, const ns::Id& value) {
    auto dict = ns::cast<ns::Dictionary>(value);
    if (!dict) return;
    for (const auto& [key, entry] : *dict) {
        if (auto name = ns::cast<ns::String>(key)) putValue(data, ifd, name->str(), entry);
    }
}

}  // namespace

// If the block does not parse, info is left untouched. Orientation is copied only when it is a
// SHORT holding 1 to 8.
void readExif(Bytes exifBlock, Info& info) {
    ExifDataHandle handle{exif_data_new_from_data(exifBlock.data(), static_cast<unsigned>(exifBlock.size()))};
    if (!handle.data) return;
    info.tiff = readIfd(handle.data, EXIF_IFD_0);
    info.exif = readIfd(handle.data, EXIF_IFD_EXIF);
    info.gps = readIfd(handle.data, EXIF_IFD_GPS);
    if (ExifEntry* e = exif_content_get_entry(handle.data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
        if (e->format == EXIF_FORMAT_SHORT && e->components >= 1 && e->size >= 2) {
            const int v = exif_get_short(e->data, exif_data_get_byte_order(handle.data));
            if (v >= 1 && v <= 8) info.exifOrientation = v;
        }
    }
}

// Entries from the base block are kept unless a property overwrites them. An empty or unparseable
// base starts from fresh data.
std::vector<std::uint8_t> buildExif(Bytes baseBlock, const ns::Dictionary& properties) {
    ExifDataHandle handle{baseBlock.empty()
                              ? exif_data_new()
                              : exif_data_new_from_data(baseBlock.data(), static_cast<unsigned>(baseBlock.size()))};
    if (!handle.data) handle.data = exif_data_new();
    if (!handle.data) return {};
    // With this option off, the library does not adjust the entries to the specification on its
    // own.
    exif_data_unset_option(handle.data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // Fresh data is written little-endian, while a parsed base keeps its own byte order.
    if (baseBlock.empty()) exif_data_set_byte_order(handle.data, EXIF_BYTE_ORDER_INTEL);
    // Orientation is written first, so an "Orientation" key in the TIFF dictionary replaces it,
    // because putEntry swaps out any existing entry.
    if (auto orientation = ns::cast<ns::Number>(properties["Orientation"])) {
        putNumbers(handle.data, EXIF_IFD_0, EXIF_TAG_ORIENTATION, {double(orientation->intValue())}, false);
    }
    putDictionary(handle.data, EXIF_IFD_0, properties["{TIFF}"]);
    putDictionary(handle.data, EXIF_IFD_EXIF, properties["{Exif}"]);
    putDictionary(handle.data, EXIF_IFD_GPS, properties["{GPS}"]);
    unsigned char* buffer = nullptr;
    unsigned int size = 0;
    // The library allocates the buffer with the C allocator; it is copied out and then freed. If
    // nothing is saved, size stays 0 and the result is empty.
    exif_data_save_data(handle.data, &buffer, &size);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace cg::codec

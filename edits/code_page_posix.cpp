#include <iconv.h>

#include <cerrno>

#include "code_page.h"
#include "unique_handle.h"

namespace edits {

namespace {

struct ConverterTraits {
    using Handle = iconv_t;
    static Handle invalid() noexcept { return reinterpret_cast<iconv_t>(-1); }
    static void close(Handle converter) noexcept { iconv_close(converter); }
};
using Converter = helper::UniqueHandle<ConverterTraits>;

Converter openConverter() {
    // glibc knows the code page by both names; other C libraries by one of them.
    for (const char* name : {"CP936", "GBK"}) {
        Converter converter(iconv_open("UTF-8", name));
        if (converter) return converter;
    }
    throw helper::Refused(helper::Refusal(helper::Why::noGbkConverter));
}

}  // namespace

std::optional<std::string> utf8FromCodePage936(std::string_view bytes) {
    const Converter converter = openConverter();
    // One byte becomes at most three (0x80 is the euro sign, U+20AC).
    std::string out(bytes.size() * 3, '\0');
    char* in = const_cast<char*>(bytes.data());  // iconv's parameter is not const, but it only reads
    std::size_t inLeft = bytes.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter.get(), &in, &inLeft, &next, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno == EILSEQ || errno == EINVAL) return std::nullopt;
        throw helper::Refused(helper::Refusal(helper::Why::gbkNotConverted));
    }
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace edits

// Any reply body either fails to parse with an error or converts, whatever its nesting, into
// dictionaries, lists and texts; the conversion under an array path of the input's own names
// holds as well.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "network/RVXMLReplyConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(bytes), size);
    pugi::xml_document document;
    if (auto error = rvxml_parseDocument(body, document)) {
        if (error->domain() != kRVXMLParserErrorDomain) __builtin_trap();
        return 0;
    }
    (void)rvxml_convertDocument(document, {});
    std::vector<std::string> paths;
    if (auto root = document.document_element()) {
        for (auto child = root.first_child(); child; child = child.next_sibling()) {
            std::string path = child.name();
            if (auto grandchild = child.first_child()) path += std::string(".") + grandchild.name();
            paths.push_back(std::move(path));
        }
    }
    (void)rvxml_convertDocument(document, paths);
    (void)rvxml_decodeEntities(std::string(body));
    return 0;
}

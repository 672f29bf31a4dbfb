// The one way into TinyXML for the engine and every layer above it (which
// include <tinyxml.h> themselves for the element classes). The library reads
// past the end of its input when a UTF-8 sequence is cut short and recurses
// once per nesting level, so text is checked first: it must be well-formed
// UTF-8 without NUL bytes, and its elements may nest at most kMaxXmlDepth
// deep. Refused text gets one diagnostic line naming its source.
#pragma once

#include <cstddef>

#include "zv/diagnostic.h"
#include "zv/str.h"

class TiXmlDocument;
class TiXmlElement;

namespace QL51 {

// The parser's classes, named as the engine names them.
using ::TiXmlDocument;
using ::TiXmlElement;

const int kMaxXmlDepth = 256;
// Larger files are refused rather than read.
const unsigned long kMaxXmlFileBytes = 16ul * 1024 * 1024;

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF) with no NUL byte.
bool zvIsCleanUtf8(const char* text, size_t size);
// The deepest element nesting the text opens (comments, processing
// instructions, declarations and CDATA sections skipped).
int zvXmlNestingDepth(const char* text, size_t size);

// Parses the text into `document`; false (with a diagnostic line written by
// `report`, zvWriteError or zvWriteWarning) when it is refused or does not parse.
bool zvParseXmlText(TiXmlDocument& document, const char* text, size_t size, const str& source,
                    void (*report)(const str&) = zvWriteError);
// The same for a virtual file; a missing file is false without a line.
bool zvLoadXmlFile(TiXmlDocument& document, const str& name, void (*report)(const str&) = zvWriteError);

}  // namespace QL51

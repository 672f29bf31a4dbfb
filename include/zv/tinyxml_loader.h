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
class TiXmlNode;

namespace QL51 {

class TFile;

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
// The same for a file already open for reading, read whole from where it
// stands; `source` names it in the lines, and `encoding` is one of TinyXML's
// (TIXML_ENCODING_UTF8 for text that must be checked as UTF-8; the others
// skip that check, the size and nesting checks stay).
bool zvLoadXmlFile(TiXmlDocument& document, TFile& file, const str& source, int encoding,
                   void (*report)(const str&) = zvWriteError);

// The next child element of `parent` named `name` after `previous` (the
// first when `previous` is null); null after the last. Walks the children
// with a name in document order.
const TiXmlElement* zvIterateChildrenElement(const TiXmlNode* parent, const char* name, const TiXmlElement* previous);

}  // namespace QL51

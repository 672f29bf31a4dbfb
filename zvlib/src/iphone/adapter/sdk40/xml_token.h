// The reader's tokenizer with the end of the input told apart from a token
// that decodes to nothing ("&#0;"), so that only the real end stops a parse.
#pragma once

#include "zv/xml_node.h"

namespace QL51 {

str ReadXmlToken(TGetChar* source, bool* quoted, bool* startsWithReference, bool* atEnd);

}  // namespace QL51

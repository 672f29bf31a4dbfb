// Scanners for the number and name lists of scene-interchange documents.
// Any run of white space (spaces, tabs, line breaks) separates two items;
// white space at either end adds nothing. A word that is not a number reads
// as 0 and still counts as one item, so a list keeps its length.
#pragma once

#include <cstddef>
#include <vector>

#include "zv/str.h"
#include "zv/vector_math.h"

class TiXmlElement;

namespace QL51 {
namespace dae {

// Every float of the text (null reads as none), each multiplied by `scale`.
// At most `limit` are read.
void ScanFloats(std::vector<float>& out, const char* text, float scale, size_t limit = size_t(-1));
// Every integer of the text; at most `limit`.
void ScanInts(std::vector<int>& out, const char* text, size_t limit = size_t(-1));
// Every word of the text, whole whatever its length; at most `limit`.
void ScanNames(std::vector<str>& out, const char* text, size_t limit = size_t(-1));

// Sixteen numbers row by row, as the document writes them, with the
// translation (elements (0, 3), (1, 3) and (2, 3)) multiplied by `scale`.
// False, with `out` left alone, when the text holds fewer than sixteen.
bool ScanMatrix(TMat4& out, const char* text, float scale);

// The attribute's text; empty when the element or the attribute is missing.
str Attribute(const TiXmlElement* element, const char* name);
// The text of the element's first child of that name; empty for none.
str ChildText(const TiXmlElement* element, const char* child);
// The text without its first character (the "#" of a reference to an id).
str WithoutFirst(const str& text);

// The reader's diagnostic lines, each naming the document: "ERROR: Collada
// File <document>: <text>" for what is left out, "Warning: ..." for what is
// read cut short.
void ReportRefused(const str& document, const str& text);
void ReportCut(const str& document, const str& text);

// The number of values a parameter of the type takes up in an accessor's
// element (letters compared without case); 1 for a type not known.
int ParamTypeToNumComponents(const str& type);

}  // namespace dae
}  // namespace QL51

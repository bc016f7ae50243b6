#pragma once
// Reads a word-list file ({"words": [...]}) straight into a WordSet, without
// building a document or a list of strings on the way, so loading a few
// hundred thousand words leaves behind only the set itself.

#include "rules/word_set.h"

#include <QByteArrayView>

namespace word_list {

// The texts of the object's `words` list (other entries are skipped); an empty
// set when the text is not a JSON object or `words` is not a list. Reads as
// Qt's JSON parser does: well-formed files take a fast path of their own, and
// anything it does not recognise is handed to Qt's parser.
WordSet read(QByteArrayView json);

// The fast path alone: false when the text is not standard JSON (then `out` is untouched).
bool read_standard(QByteArrayView json, WordSet *out);

} // namespace word_list

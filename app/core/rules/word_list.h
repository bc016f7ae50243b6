#pragma once
// Reads a word-list file ({"words": [...]}) into a WordSet with Qt's JSON
// parser: on the shipped list (15,561 words, 0.27 MiB) it takes under 5 ms and
// leaves about 2.5 times the file's size resident (bench/bench_words).

#include "rules/word_set.h"

#include <QByteArrayView>

namespace word_list {

// The texts of the object's `words` list (other entries are skipped); an empty
// set when the text is not a JSON object or `words` is not a list.
WordSet read(QByteArrayView json);

} // namespace word_list

// The word list (words_fa.json) as a malformed file may hold it.

#include "fuzz_entry.h"

#include "rules/word_list.h"

// Reads arbitrary bytes as a word list and checks that the resulting set agrees with itself: the
// listing matches size(), no word is empty, and each listed word is found again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const WordSet set = word_list::read(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList words = set.words();
    fuzz_check(words.size() == set.size(), "the set lists another number of words than it holds");
    for (const QString &word : words) {
        fuzz_check(!word.isEmpty(), "the set holds an empty word");
        fuzz_check(set.contains(word), "a word of the set is not found in it");
    }
    // The answers are ignored; the lookups only have to return.
    set.contains(QString());
    set.contains(QStringLiteral("زرنیوان"));
    return 0;
}

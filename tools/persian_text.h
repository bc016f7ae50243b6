#pragma once
// The Persian alphabet as the word list and the catalogue checks see it: the
// 32 letters plus alef with madda, which Persian writes as a letter of its own.

#include <QString>
#include <QStringView>

namespace persian_text {

inline constexpr QStringView LETTERS = u"آابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";
inline constexpr char16_t ARABIC_YEH = 0x064A;
inline constexpr char16_t ARABIC_KAF = 0x0643;
inline constexpr char16_t ALEF_MAKSURA = 0x0649;
inline constexpr char16_t PERSIAN_YEH = 0x06CC;
inline constexpr char16_t PERSIAN_KAF = 0x06A9;
inline constexpr char16_t ZWNJ = 0x200C;
inline constexpr char16_t TATWEEL = 0x0640;

inline bool is_letter(char16_t c)
{
    return LETTERS.contains(QChar(c));
}

// Harakat, tanwin, shadda, sukun, superscript alef: marks a word game cannot
// spell and Persian text usually leaves out.
inline bool is_diacritic(char16_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

inline bool is_arabic_yeh_or_kaf(char16_t c)
{
    return c == ARABIC_YEH || c == ARABIC_KAF;
}

// Arabic yeh, kaf and alef maksura become their Persian forms; diacritics and
// tatweel go. ZWNJ and everything else are left for the caller to judge.
inline QString normalised(QStringView word)
{
    QString out;
    out.reserve(word.size());
    for (QChar ch : word) {
        const char16_t c = ch.unicode();
        if (is_diacritic(c) || c == TATWEEL)
            continue;
        if (c == ARABIC_YEH || c == ALEF_MAKSURA)
            out.append(QChar(PERSIAN_YEH));
        else if (c == ARABIC_KAF)
            out.append(QChar(PERSIAN_KAF));
        else
            out.append(ch);
    }
    return out;
}

inline bool all_letters(QStringView word)
{
    for (QChar ch : word) {
        if (!is_letter(ch.unicode()))
            return false;
    }
    return true;
}

} // namespace persian_text

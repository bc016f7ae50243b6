#pragma once
// The fixed colours the side screens give their buttons and lines, as
// "#rrggbb" (or "#aarrggbb") texts a QML colour takes.

#include <QString>

namespace SideColours {
inline const QString PURPLE = QStringLiteral("#6b4f9e");
inline const QString GREY = QStringLiteral("#3a4160");
inline const QString SWITCH_ON = QStringLiteral("#3a6a48");
inline const QString DARK_RED = QStringLiteral("#8a3040");
inline const QString GOLD = QStringLiteral("#f2c230");
inline const QString RED = QStringLiteral("#e05a5a");
inline const QString GREEN_TOAST = QStringLiteral("#2e7d5b");
inline const QString MINT = QStringLiteral("#9fe8c4");
inline const QString FILL_DONE = QStringLiteral("#2e7d5b");
inline const QString PINK = QStringLiteral("#ff8fae");
inline const QString AMBER = QStringLiteral("#ffc76f");
inline const QString WHITE = QStringLiteral("#ffffff");
inline const QString DARK_GREEN = QStringLiteral("#1f3b2c");
} // namespace SideColours

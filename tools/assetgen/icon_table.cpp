/*
 * Builds the list that drives the icon rendering: each row yields one PNG, and rows are handled in
 * the order given here, so a source that cannot be read ends the run with the later icons
 * unwritten.
 */
#include "icon_table.h"

QList<IconSource> icon_table()
{
    return {
        {"settings", "settings"},
        {"heart", "heart"},
        {"coin", "coins"},
        {"streak", "flame"},
        {"rank", "medal"},
        {"daily", "calendar-event"},
        {"tasks", "checklist"},
        {"records", "chart-bar"},
        {"rush", "bolt"},
        {"fal", "crystal-ball"},
        {"board", "trophy"},
        {"shop", "building-store"},
        {"history", "history"},
        {"cart", "shopping-cart"},
        {"frame", "photo"},
        {"play", "player-play"},
        {"bulb", "bulb"},
        {"shield", "shield-check"},
        {"key", "key"},
        {"dice", "dice-5"},
        {"back", "arrow-left"},
        {"shuffle", "arrows-shuffle"},
    };
}

#pragma once
// What the menu shows and where each of its controls leads, read afresh from
// the services each time it is built. MenuScreen.qml lays it out.

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class Char;
class I18n;
class Masal;
class Missions;
class Music;
class Shell;
class Store;

// The services the menu reads. Store, I18n and Masal are needed; the others
// may be null (no missions, no mascot, no music, no leaderboard).
struct MenuServices
{
    Store *store = nullptr;
    const I18n *i18n = nullptr;
    const Masal *masal = nullptr;
    Missions *missions = nullptr;
    const Char *character = nullptr;
    Music *music = nullptr;
    // The last known global rank (0 when none), and its refresh in the background.
    std::function<int()> last_rank;
    std::function<void()> fetch_board;
};

// One medal of the Journey strip.
struct Medal
{
    enum State { DONE, CURRENT, LATER };

    qsizetype index = 0; // the level it stands for
    State state = LATER;
    QString number;      // the level's number in the current digits; "" outside the catalogue
    bool small = false;  // three-digit numbers take a smaller type

    bool operator==(const Medal &) const = default;
};

// A screen of the shell's table and the data record it opens with.
struct MenuTarget
{
    QString screen;
    QVariantMap data;
};

class MenuModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString coins_text READ coins_text NOTIFY changed)
    Q_PROPERTY(QString streak_text READ streak_text NOTIFY changed)
    Q_PROPERTY(bool has_rank READ has_rank NOTIFY changed)
    Q_PROPERTY(QString rank_text READ rank_text NOTIFY changed)
    Q_PROPERTY(bool today_done READ today_done NOTIFY changed)
    Q_PROPERTY(QString portrait READ portrait NOTIFY changed)
    Q_PROPERTY(QString daily_heading READ daily_heading NOTIFY changed)
    Q_PROPERTY(QString date_text READ date_text NOTIFY changed)
    Q_PROPERTY(QString mascot_line READ mascot_line NOTIFY changed)
    Q_PROPERTY(QString call_text READ call_text NOTIFY changed)
    Q_PROPERTY(QString missions_text READ missions_text NOTIFY changed)
    Q_PROPERTY(QString journey_heading READ journey_heading NOTIFY changed)
    Q_PROPERTY(QVariantList medals READ medal_list NOTIFY changed)
    Q_PROPERTY(QString journey_text READ journey_text NOTIFY changed)
    Q_PROPERTY(QString rush_text READ rush_text NOTIFY changed)
    Q_PROPERTY(QString treasury_text READ treasury_text NOTIFY changed)
    Q_PROPERTY(QString board_text READ board_text NOTIFY changed)
    Q_PROPERTY(QString shop_text READ shop_text NOTIFY changed)
    Q_PROPERTY(QString records_text READ records_text NOTIFY changed)

public:
    static constexpr int MEDALS = 5;
    static inline const QString TITLE = QStringLiteral("۞  زرنیوان  ۞");

    // `shell` receives the presses; it may be null (nothing opens).
    MenuModel(MenuServices services, Shell *shell, QObject *parent = nullptr);

    // Screen creation: today's missions, the music's calm level, the first
    // build, then the background refresh of the rank.
    void start();
    // Reads everything anew (the screen's relayout).
    Q_INVOKABLE void refresh();

    // Where a control leads: "settings", "account", "call", "tasks",
    // "journey", "rush", "treasury", "board", "shop" or "records".
    MenuTarget target(const QString &control) const;
    Q_INVOKABLE void press(const QString &control);

    // The mascot's picture (an asset name) the day card shows for `store`:
    // the cheering one once today's proverb is solved.
    static QString portrait_asset(const Store &store);
    // The size the day card asks that picture for in a window of `window`
    // layout units at `dpr` device pixels each (MenuScreen.qml's mascot), so
    // that it can be decoded ahead while the menu is made.
    static QSize portrait_size(const QSizeF &window, double dpr);

    // The five medals for a Journey position, rightmost first.
    static QList<Medal> medals_for(qsizetype campaign_index, qsizetype campaign_size, const I18n &i18n);

    QString title() const { return TITLE; }
    QString coins_text() const { return _coins_text; }
    QString streak_text() const { return _streak_text; }
    bool has_rank() const { return _rank > 0; }
    QString rank_text() const { return _rank_text; }
    bool today_done() const { return _today_done; }
    QString portrait() const { return _portrait; }
    QString daily_heading() const { return _daily_heading; }
    QString date_text() const { return _date_text; }
    QString mascot_line() const { return _mascot_line; }
    QString call_text() const { return _call_text; }
    QString missions_text() const { return _missions_text; }
    QString journey_heading() const { return _journey_heading; }
    const QList<Medal> &medals() const { return _medals; }
    QVariantList medal_list() const;
    QString journey_text() const { return _journey_text; }
    QString rush_text() const { return _rush_text; }
    QString treasury_text() const { return _treasury_text; }
    QString board_text() const { return _board_text; }
    QString shop_text() const { return _shop_text; }
    QString records_text() const { return _records_text; }

signals:
    void changed();

private:
    MenuServices _s;
    Shell *_shell;
    int _rank = 0;
    bool _today_done = false;
    QString _coins_text;
    QString _streak_text;
    QString _rank_text;
    QString _portrait;
    QString _daily_heading;
    QString _date_text;
    QString _mascot_line;
    QString _call_text;
    QString _missions_text;
    QString _journey_heading;
    QList<Medal> _medals;
    QString _journey_text;
    QString _rush_text;
    QString _treasury_text;
    QString _board_text;
    QString _shop_text;
    QString _records_text;
};

#pragma once
// The global leaderboard (screen "board"): the two mode tabs, the nickname
// card, the status line, the board's rows and the screen's toasts.
// BoardScreen.qml lays it out.

#include "screen_nav.h"

#include <QJsonObject>
#include <optional>
#include <QObject>
#include <QString>
#include <QVariantList>

class I18n;
class Services;

class BoardModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(bool has_nickname READ has_nickname NOTIFY changed)
    Q_PROPERTY(QString nickname_hint READ nickname_hint NOTIFY changed)
    Q_PROPERTY(QString nickname_placeholder READ nickname_placeholder NOTIFY changed)
    Q_PROPERTY(int nickname_max READ nickname_max CONSTANT)
    Q_PROPERTY(QString nickname_button READ nickname_button NOTIFY changed)
    Q_PROPERTY(QString name_line READ name_line NOTIFY changed)
    Q_PROPERTY(QString status_text READ status_text NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString list_note READ list_note NOTIFY changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY changed)

public:
    static constexpr double TOAST_SECONDS = 1.8;
    static inline const QString SEPARATOR = QStringLiteral("  •  ");

    BoardModel(Services *services, ScreenNav nav, QObject *parent = nullptr);

    // Screen creation: listens to the server client, builds, fetches the race board.
    void start();
    // Builds anew, the rows from the last board result of the open tab.
    Q_INVOKABLE void relayout();
    Q_INVOKABLE bool on_back() { return false; }

    // "rush" or "daily".
    Q_INVOKABLE void press_mode(const QString &mode);
    Q_INVOKABLE void press_nickname(const QString &typed);
    Q_INVOKABLE void press_back();

    // The status line's pieces in order, before they are joined.
    static QStringList status_pieces(int net_state, int queued, int last_rank, bool has_nickname, const I18n &i18n);
    // One board row's text: a medal for the first three, else the rank.
    static QString row_text(int rank, const QString &nickname, int score, const I18n &i18n);
    // A medal for the first three places, else the rank in the language's digits.
    static QString row_place(int rank, const I18n &i18n);

    QString title() const { return _title; }
    QString mode() const { return _mode; }
    // Each {mode, text, selected, color}.
    QVariantList tabs() const { return _tabs; }
    bool has_nickname() const { return !_nickname.isEmpty(); }
    QString nickname_hint() const { return _nickname_hint; }
    QString nickname_placeholder() const { return _nickname_placeholder; }
    int nickname_max() const;
    QString nickname_button() const { return _nickname_button; }
    QString name_line() const { return _name_line; }
    QString status_text() const { return _status_text; }
    // Each {text, own, rank}.
    QVariantList rows() const { return _rows; }
    // The muted line of a result without rows ("" otherwise, and before any result).
    QString list_note() const { return _list_note; }
    QString back_text() const { return _back_text; }

signals:
    void changed();
    void toast(const QString &text, const QString &color, double seconds);

private:
    void refresh_status();
    void on_board_result(bool ok, const QJsonObject &reply);
    void build_rows();

    struct Result
    {
        bool ok = false;
        QJsonObject reply;
    };
    void on_nickname_result(bool ok, const QString &message);

    Services *_s;
    ScreenNav _nav;
    QString _mode = QStringLiteral("rush");
    std::optional<Result> _result; // the open tab's last board result
    QString _nickname;
    QString _title;
    QVariantList _tabs;
    QString _nickname_hint;
    QString _nickname_placeholder;
    QString _nickname_button;
    QString _name_line;
    QString _status_text;
    QVariantList _rows;
    QString _list_note;
    QString _back_text;
};

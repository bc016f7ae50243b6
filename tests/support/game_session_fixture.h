#pragma once
// A game screen's services on a fake clock over a catalogue of three small
// levels, with the effects a session raises collected for checking.
//
// Every first round holds ب ا د, so the hidden words داب (75 coins) and بد
// (50) can be spelled on any level's first wheel. m3's second round is dealt
// from letters that can never spell its target when `unspellable` is set.

#include "services/character.h"
#include "services/economy.h"
#include "game/game_session.h"
#include "services/masal.h"
#include "services/missions.h"
#include "service_fixture.h"
#include "services/share.h"

#include "platform/fake_share_bridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QVariantMap>

#include <memory>

struct Effect
{
    QString kind;
    QVariantMap args;
};

inline QJsonObject level_json(const QString &id, const QString &text,
                              const QList<QPair<QStringList, QStringList>> &rounds)
{
    QJsonArray list;
    for (const auto &[wheel, targets] : rounds)
        list.append(QJsonObject{{"wheel", QJsonArray::fromStringList(wheel)},
                                {"targets", QJsonArray::fromStringList(targets)}});
    return {{"id", id}, {"text", text}, {"meaning", "معنی " + id}, {"rounds", list}};
}

inline QByteArray small_catalogue(bool unspellable = false)
{
    QJsonArray levels{
        level_json("m1", "«باد» آب برد",
                   {{{"ب", "ا", "د"}, {"باد"}}, {{"آ", "ب", "ر", "د"}, {"آب", "برد"}}}),
        level_json("m2", "بام و دام", {{{"ب", "ا", "د", "م"}, {"بام", "دام"}}}),
        level_json("m3", "آدم دم سیب",
                   {{{"آ", "د", "م", "ب", "ا"}, {"آدم", "دم"}},
                    {unspellable ? QStringList{"س", "ی"} : QStringList{"س", "ی", "ب"}, {"سیب"}}}),
    };
    return QJsonDocument(QJsonObject{{"levels", levels}}).toJson(QJsonDocument::Compact);
}

struct SessionRig
{
    ServiceFixture f;
    std::unique_ptr<Masal> masal;
    std::unique_ptr<Economy> economy;
    std::unique_ptr<Missions> missions;
    std::unique_ptr<Char> character;
    FakeShareBridge bridge;
    std::unique_ptr<Share> share;
    QList<QPair<int, QString>> queued;
    QList<Effect> effects;
    QStringList screens;
    QList<QVariantMap> screen_data;

    struct Options
    {
        QByteArray catalogue = small_catalogue();
        bool mascot = true;
        bool missions = false; // missions pay coins; most tests count coins exactly
        bool pictures = false;
    };

    SessionRig() : SessionRig(Options{}) {}
    explicit SessionRig(const Options &o)
    {
        f.write_asset("masal/masal.json", o.catalogue);
        f.write_asset("masal/words_fa.json", R"({"words":["داب","بد","باد","آب","برد"]})");
        if (o.mascot)
            f.write_asset("art/mascot.png", "png");
        if (o.pictures)
            for (const char *id : {"m1", "m2", "m3"})
                f.write_asset(QStringLiteral("masal/img/%1.jpg").arg(QLatin1String(id)), "jpg");
        f.set_local(2026, 3, 10, 12, 0);
        masal = std::make_unique<Masal>(&f.store, f.assets());
        masal->load();
        economy = std::make_unique<Economy>(&f.store, masal.get());
        if (o.missions)
            missions = std::make_unique<Missions>(&f.store, economy.get(), &f.i18n);
        character = std::make_unique<Char>(&f.store, &f.i18n, f.assets());
        share = std::make_unique<Share>(&f.i18n, &f.clock, &bridge);
        f.store.first_run = false;
    }

    GameServices services()
    {
        GameServices s;
        s.store = &f.store;
        s.masal = masal.get();
        s.i18n = &f.i18n;
        s.clock = &f.clock;
        s.missions = missions.get();
        s.economy = economy.get();
        s.character = character.get();
        s.share = share.get();
        s.queue_score = [this](int score, const QString &mode) { queued.append({score, mode}); };
        return s;
    }

    std::unique_ptr<GameSession> make(const QVariantMap &data = {}, bool start = true)
    {
        auto session = std::make_unique<GameSession>(services(), data);
        QObject::connect(session.get(), &GameSession::effect,
                         [this](const QString &kind, const QVariantMap &args) { effects.append({kind, args}); });
        QObject::connect(session.get(), &GameSession::navigate, [this](const QString &s, const QVariantMap &data) {
            screens.append(s);
            screen_data.append(data);
        });
        if (start)
            session->start();
        return session;
    }

    // Effects of a kind, and the values of one field of them.
    QList<Effect> of(const QString &kind) const
    {
        QList<Effect> out;
        for (const Effect &e : effects)
            if (e.kind == kind)
                out.append(e);
        return out;
    }
    QStringList field(const QString &kind, const QString &name) const
    {
        QStringList out;
        for (const Effect &e : of(kind))
            out.append(e.args.value(name).toString());
        return out;
    }
    QStringList toasts() const { return field("toast", "key"); }
    QStringList lines() const { return field("say", "key"); }
    QStringList sounds() const { return field("sound", "name"); }

    // Plays every remaining target of the session's puzzle, the clock moving
    // `gap` seconds between words so the mascot's pause never hides a line.
    void solve_all(GameSession &s, double gap = 7.0)
    {
        for (int guard = 0; guard < 50 && s.puzzle() && !s.puzzle()->done(); ++guard) {
            const QString word = s.puzzle()->next_target();
            if (word.isEmpty())
                return;
            f.clock.advance(gap);
            s.judge(word);
        }
    }
};

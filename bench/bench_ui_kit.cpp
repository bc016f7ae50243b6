// What a screen's relayout asks of the UI kit, and one effect played on the
// player pool, per call: every screen rebuilds all its widgets on each
// relayout, so these must stay cheap.
#include "base/i18n.h"
#include "sound/sfx.h"
#include "record/store.h"
#include "look/ui_kit.h"

#include "platform/fake_audio.h"
#include "platform/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class BenchUiKit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void board_metrics();
    void tile_looks_of_a_wheel();
    void ornaments();
    void icon_button_look();
    void play_effect();

private:
    QTemporaryDir _data;
    QTemporaryDir _assets;
    FakeClock _clock;
    I18n _i18n;
    // The store is given the clock and the texts above, and the UI is given the store. Members are
    // destroyed in reverse order, so keep each one declared after what it uses.
    std::unique_ptr<Store> _store;
    std::unique_ptr<UI> _ui;
};

void BenchUiKit::initTestCase()
{
    _store = std::make_unique<Store>(_clock, _data.path(), &_i18n, nullptr);
    QDir().mkpath(_assets.filePath("icons"));
    QDir().mkpath(_assets.filePath("sfx"));
    // The name must match the "shop" that icon_button_look asks for. The content is three bytes of
    // text, which is enough for the look to report an icon.
    QFile icon(_assets.filePath("icons/shop.png"));
    QVERIFY(icon.open(QIODevice::WriteOnly));
    icon.write("png");
    QFile clip(_assets.filePath("sfx/coin.wav"));
    QVERIFY(clip.open(QIODevice::WriteOnly));
    clip.write("4410 44100");
    _ui = std::make_unique<UI>(_store.get(), Assets(_assets.path()), nullptr);
}

void BenchUiKit::board_metrics()
{
    QVariantMap m;
    QBENCHMARK {
        m = _ui->board_metrics();
    }
    // A metric added to or removed from the map changes this count.
    QCOMPARE(m.size(), 9);
}

void BenchUiKit::tile_looks_of_a_wheel()
{
    QVariantList looks;
    // Clearing first keeps the list at eight looks per iteration, four with the flag set and four
    // without; otherwise it would grow and the size check would fail.
    QBENCHMARK {
        looks.clear();
        for (int i = 0; i < 8; ++i)
            looks.append(_ui->tile_look(76, i % 2 == 0));
    }
    QCOMPARE(looks.size(), 8);
}

void BenchUiKit::ornaments()
{
    QVariantList list;
    QBENCHMARK {
        list = _ui->ornaments();
    }
    QCOMPARE(list.size(), 7);
}

void BenchUiKit::icon_button_look()
{
    QVariantMap look;
    QBENCHMARK {
        look = _ui->icon_button_look("shop", "Shop", 320, 64);
    }
    QVERIFY(look.value("with_icon").toBool());
}

void BenchUiKit::play_effect()
{
    FakeAudio audio;
    Sfx sfx(_store.get(), Assets(_assets.path()), &audio, nullptr, 1);
    sfx.start();
    // Finishing the first player after each play ends that effect, so plays do not pile up from
    // one iteration to the next.
    QBENCHMARK {
        sfx.play(QStringLiteral("coin"));
        audio.players.first()->finish();
    }
    // Shows that the effect really started on a player, so the figure is not that of calls that
    // did nothing.
    QVERIFY(audio.players.first()->starts > 0);
}

QTEST_GUILESS_MAIN(BenchUiKit)
#include "bench_ui_kit.moc"

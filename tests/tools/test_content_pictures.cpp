// The proverb pictures: scenes composed from the kit render to the same bytes
// every time, and the validator finds every picture or scene that does not
// belong, does not render or was not rebuilt.
#include "test_content_fixture.h"

#include <QTest>

using namespace content_fixture;

namespace {

// The levels differ in id alone. Their text and round satisfy the validator together with the two
// words Folder lists, so what it reports in these tests comes from the pictures.
QByteArray catalogue_of(const QStringList &ids)
{
    QJsonArray levels;
    for (const QString &id : ids) {
        levels.append(QJsonObject{
            {"id", id},
            {"text", QStringLiteral("دست کتاب")},
            {"meaning", QStringLiteral("معنی.")},
            {"meaning_en", QStringLiteral("A meaning.")},
            {"rounds", QJsonArray{QJsonObject{{"targets", QJsonArray{QStringLiteral("دست"), QStringLiteral("کتاب")}},
                                              {"wheel", QJsonArray{"د", "س", "ت", "ک", "ا", "ب"}}}}},
        });
    }
    return QJsonDocument(QJsonObject{{"levels", levels}}).toJson();
}

// A full background with one kit part on top. The part is referred to by id but not defined here;
// it has to come from the kit file of that name. The transform puts a part's point (x, y) at (480
// + 2x, 400 + 2y). Another colour gives a scene that still renders but differs from the one built.
QByteArray scene_using(const QByteArray &part, const QByteArray &colour = "#f2c230")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 960 540\">\n<rect width=\"960\" height=\"540\" fill=\""
        + colour + "\"/>\n<use href=\"#" + part + "\" transform=\"translate(480 400) scale(2)\"/>\n</svg>\n";
}

// A kit of two parts, one drawn through the other, and two levels with a scene each.
struct Folder
{
    // The folder is deleted with the object, so a test or table row that makes its own Folder
    // starts from unspoiled files.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    Folder()
    {
        // Opening a file for writing does not create its parent folders, so these come before the
        // first write.
        QDir(dir.path()).mkpath("kit");
        QDir(dir.path()).mkpath("scenes");
        QDir(dir.path()).mkpath("img");
        write_bytes(path("masal.json"), catalogue_of({"m1", "m2"}));
        write_bytes(path("words.json"), words_json({QStringLiteral("دست"), QStringLiteral("کتاب")}));
        // The file name and the id of the group agree; a part whose group lacks the id is one of
        // the faults tested below.
        write_bytes(path("kit/dot.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"dot\"><circle r=\"20\" "
                                         "fill=\"#2b2233\"/></g></svg>\n");
        // The rectangle stands on the origin, from y -100 to 0, and the dot is drawn at its
        // centre, (0, -50). In the scene the box covers x 380 to 580 and y 200 to 400, and the dot
        // has its centre at (480, 300) with radius 40.
        write_bytes(path("kit/box.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"box\"><rect x=\"-50\" "
                                         "y=\"-100\" width=\"100\" height=\"100\" fill=\"#31b8ac\"/>"
                                         "<use href=\"#dot\" transform=\"translate(0 -50)\"/></g></svg>\n");
        // m1 reaches the dot through the box and m2 uses it directly, so a change to kit/dot.svg
        // touches both scenes.
        write_bytes(path("scenes/m1.svg"), scene_using("box"));
        write_bytes(path("scenes/m2.svg"), scene_using("dot"));
    }

    // The output name is taken relative to the temporary folder. The tests expect status 0 from a
    // good build and 2 from a refused one.
    Run build(const QString &out = QStringLiteral("img")) const
    {
        return run_tool({"pictures", "--catalogue", path("masal.json"), "--scenes", path("scenes"), "--kit",
                         path("kit"), "--out", path(out)});
    }

    // Looks at the pictures in img, so build() with its default output has to come first;
    // otherwise the scenes count as not built.
    Run validate() const
    {
        return run_tool({"validate", "--catalogue", path("masal.json"), "--words", path("words.json"), "--scenes",
                         path("scenes"), "--kit", path("kit"), "--pictures", path("img")});
    }
};

} // namespace

class TestContentPictures : public QObject
{
    Q_OBJECT
private slots:
    void built_pictures_pass_validation();
    void rebuilds_give_the_same_bytes();
    void a_picture_whose_scene_is_gone_is_removed();
    void faults_data();
    void faults();
    void build_refuses_a_scene_of_no_level();
    void shipped_journey_opens_with_pictures();
};

// Builds, looks at two pixels to see that nested parts were drawn, then expects the validator to
// be silent about the result.
void TestContentPictures::built_pictures_pass_validation()
{
    Folder f;
    const Run built = f.build();
    QVERIFY2(built.status == 0, qPrintable(built.err));
    QVERIFY(built.out.startsWith("2 pictures, "));
    // The part drawn through another part shows: the dot's ink sits in the box.
    const QImage picture(f.path("img/m1.jpg"));
    // A picture that failed to load has size 0 by 0 and stops the test here, before a pixel is
    // read from it.
    QCOMPARE(picture.size(), QSize(960, 540));
    // (480, 300) is the centre of the dot. Its ink has a grey value of about 39 and the box about
    // 135, so 80 separates a drawn dot from a missing one.
    QVERIFY(qGray(picture.pixel(480, 300)) < 80);
    // (480, 360) lies 60 below the centre, outside the dot's radius of 40 but inside the box. JPEG
    // is lossy, so the green value may be a little off.
    QVERIFY(qAbs(qGreen(picture.pixel(480, 360)) - 0xb8) < 24);
    const Run checked = f.validate();
    QCOMPARE(checked.out, QString());
    QCOMPARE(checked.status, 0);
}

void TestContentPictures::rebuilds_give_the_same_bytes()
{
    // The shipped scenes, twice, into two folders.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList outs;
    // The folders a and b are not made here, so the tool has to create its output folder itself.
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b")}) {
        const Run r = run_tool({"pictures", "--catalogue", source_path("assets/masal/masal.json"), "--scenes",
                                source_path("content/pictures/scenes"), "--kit", source_path("content/pictures/kit"),
                                "--out", dir.filePath(name)});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        outs.append(dir.filePath(name));
    }
    // Sorting by name makes the two listings comparable, whatever order the file system gives.
    const QStringList files = QDir(outs[0]).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    // Without this, two empty folders would count as equal and the test would prove nothing.
    QVERIFY(!files.isEmpty());
    QCOMPARE(QDir(outs[1]).entryList({"*.jpg"}, QDir::Files, QDir::Name), files);
    for (const QString &file : files)
        QVERIFY2(read_bytes(outs[0] + u'/' + file) == read_bytes(outs[1] + u'/' + file), qPrintable(file));
}

// The first build makes both pictures. The second must delete m2.jpg and still succeed, since a
// level may go without a scene.
void TestContentPictures::a_picture_whose_scene_is_gone_is_removed()
{
    Folder f;
    QCOMPARE(f.build().status, 0);
    QFile::remove(f.path("scenes/m2.svg"));
    QCOMPARE(f.build().status, 0);
    QVERIFY(QFile::exists(f.path("img/m1.jpg")));
    QVERIFY(!QFile::exists(f.path("img/m2.jpg")));
}

// Each row spoils one thing after a good build and names the line the validator must print.
void TestContentPictures::faults_data()
{
    QTest::addColumn<QString>("file");
    // The bytes are normally the new content of the file, but two values are commands to faults():
    // "remove" deletes it, and "copy:" followed by a path fills it from that file.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    // A copy of a good picture is used, so the name is the only thing wrong with it.
    QTest::newRow("picture of no level") << "img/m9.jpg" << QByteArray("copy:img/m1.jpg") << "m9: picture of no level";
    // The picture of m2 stays behind when its scene is removed.
    QTest::newRow("picture without a scene")
        << "scenes/m2.svg" << QByteArray("remove") << "m2: picture without a scene";
    QTest::newRow("scene of no level") << "scenes/m9.svg" << scene_using("dot") << "m9: scene of no level";
    QTest::newRow("unknown kit part") << "scenes/m2.svg" << scene_using("crown")
                                      << "m2: scene does not render: no kit part 'crown'";
    // The circle stands outside any group. The fault is reported for m1, whose scene names only
    // the box, so parts used by other parts are looked into as well.
    QTest::newRow("kit part without its group")
        << "kit/dot.svg" << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=\"5\"/></svg>")
        << "m1: scene does not render: kit part 'dot' has no <g id=\"dot\">";
    // The expected text stops before the reason, which leaves the parser's own wording open.
    QTest::newRow("not SVG") << "scenes/m2.svg" << QByteArray("<svg><g></svg") << "m2: scene does not render";
    QTest::newRow("letters in a scene")
        << "scenes/m2.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 960 540\"><text x=\"10\" "
                      "y=\"50\">AB</text></svg>")
        << "m2: scene does not render: the scene holds text";
    // Text is refused in a kit part too, even when the scene reaches that part through another
    // one.
    QTest::newRow("letters in a kit part")
        << "kit/dot.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"dot\"><text>A</text></g></svg>")
        << "m1: scene does not render: the scene holds text";
    QTest::newRow("pasted-in picture")
        << "scenes/m2.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 960 540\"><image width=\"9\" "
                      "height=\"9\" href=\"a.png\"/></svg>")
        << "m2: scene does not render: the scene holds an embedded picture";
    QTest::newRow("scene not built") << "img/m2.jpg" << QByteArray("remove") << "m2: scene not built";
    QTest::newRow("scene changed after the build")
        << "scenes/m2.svg" << scene_using("dot", "#28325c") << "m2: picture out of date";
    // The scene file itself is untouched here. The picture is still out of date, so the check has
    // to take in the kit parts a scene uses.
    QTest::newRow("kit part changed after the build")
        << "kit/dot.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"dot\"><circle r=\"90\" fill=\"#e4485c\"/>"
                      "</g></svg>")
        << "m2: picture out of date";
}

// The good build comes first so that there are pictures to go stale or missing. Each row gets its
// own Folder.
void TestContentPictures::faults()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    Folder f;
    QCOMPARE(f.build().status, 0);
    // The command values are tested before the general case, or they would be written into the
    // file as content. mid(5) cuts off "copy:".
    if (bytes == "remove")
        QVERIFY(QFile::remove(f.path(file)));
    else if (bytes.startsWith("copy:"))
        QVERIFY(QFile::copy(f.path(QString::fromUtf8(bytes.mid(5))), f.path(file)));
    else
        QVERIFY(write_bytes(f.path(file), bytes));

    // A spoiled kit part can affect both levels and give more than one line, so the expected one
    // is searched for.
    const Run r = f.validate();
    QCOMPARE(r.status, 1);
    QVERIFY2(r.out.contains(problem), qPrintable(r.out));
}

// The scene itself would render; only its name matches no level. The build stops with status 2 and
// a message on the error stream, where the validator reports the same fault on its output with
// status 1.
void TestContentPictures::build_refuses_a_scene_of_no_level()
{
    Folder f;
    write_bytes(f.path("scenes/m7.svg"), scene_using("dot"));
    const Run r = f.build();
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("m7: scene of no level"), qPrintable(r.err));
}

// The first levels a new player meets all show their picture, and most of the rest do too.
void TestContentPictures::shipped_journey_opens_with_pictures()
{
    const QJsonArray levels = levels_of(source_path("assets/masal/masal.json"));
    // A missing or unreadable catalogue reads as an empty list. This stops such a run here, and it
    // makes sure that the check of the first 60 levels really covers 60.
    QVERIFY(levels.size() >= 60);
    int pictured = 0;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString id = levels[i].toObject().value("id").toString();
        const bool has = QFile::exists(source_path("assets/masal/img/" + id + ".jpg"));
        if (i < 60)
            QVERIFY2(has, qPrintable(id));
        // The count includes the first 60, so reaching 300 takes at least 240 pictures from later
        // levels.
        pictured += has ? 1 : 0;
    }
    QVERIFY2(pictured >= 300, qPrintable(QString::number(pictured)));
}

QTEST_GUILESS_MAIN(TestContentPictures)
#include "test_content_pictures.moc"

// The game's own fontconfig configuration: what it lists, that the player's own configuration
// still holds, and when the system's is left in place.
#include "FontConfiguration.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

using namespace Qt::StringLiterals;

namespace {

// The faces fontconfig's current configuration lists.
QSet<QString> listedFiles()
{
    QSet<QString> files;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.insert(QString::fromUtf8(reinterpret_cast<const char *>(file)));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

// How fontconfig's current configuration sets up `file` for drawing: its subpixel order.
int subpixelOrder(const QString &file)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(
        pattern, FC_FILE, reinterpret_cast<const FcChar8 *>(file.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    // Unset, Qt draws as for FC_RGBA_UNKNOWN: in grey.
    int rgba = FC_RGBA_UNKNOWN;
    if (match) {
        FcPatternGetInteger(match, FC_RGBA, 0, &rgba);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return rgba;
}

bool write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(text) == text.size();
}

// A rule that sets every face's subpixel order to RGB, and a font folder, as a player's file.
QByteArray playerFile(const QString &fontFolder)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n  <dir>"
        + fontFolder.toHtmlEscaped().toUtf8()
        + "</dir>\n"
          "  <match target=\"font\"><edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>"
          "</match>\n</fontconfig>\n";
}

const char *const variables[] = { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "TOVARIN_SYSTEM_FONTCONFIG" };

} // namespace

class tst_FontConfiguration : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
    QString m_folder; // the emoji face's stand-in and a face beside it
    QString m_emoji, m_neighbour, m_playersFace;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        for (const char *name : variables) {
            m_saved.insert(name,
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        }
    }

    void cleanupTestCase()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

    // A home of its own for each case, with the emoji face's stand-in in a folder shared with
    // another face; nothing is in the player's configuration yet.
    void init()
    {
        const QString home
            = m_home.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                + QString::fromLatin1(QTest::currentDataTag())
                      .replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY(QDir().mkpath(home));
        for (const char *name : variables)
            qunsetenv(name);
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + u"/config"_s));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home + u"/cache"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + u"/data"_s));
        // Characters the configuration's XML has to escape, in the folder's name.
        m_folder = home + u"/fonts & <emoji>"_s;
        m_emoji = m_folder + u"/emoji.ttf"_s;
        m_neighbour = m_folder + u"/neighbour.ttf"_s;
        m_playersFace = home + u"/players-fonts/face.ttf"_s;
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(QDir().mkpath(QFileInfo(m_playersFace).absolutePath()));
        QVERIFY(QFile::copy(QStringLiteral(TOVARIN_TEST_EMOJI_FACE), m_emoji));
        QVERIFY(QFile::copy(QStringLiteral(TOVARIN_TEST_FACE), m_neighbour));
        QVERIFY(QFile::copy(QStringLiteral(TOVARIN_TEST_FACE), m_playersFace));

        // A configuration the cases can tell apart from any they make current.
        FcConfig *sentinel = FcConfigCreate();
        QVERIFY(FcConfigSetCurrent(sentinel));
        FcConfigDestroy(sentinel);
    }

    void listsTheEmojiFaceAlone()
    {
        QVERIFY(FontConfiguration::makeCurrent(m_emoji));
        QCOMPARE(listedFiles(), QSet<QString> { m_emoji });
        // No rule of the system's: fontconfig's defaults, under which Qt draws in grey.
        QCOMPARE(subpixelOrder(m_emoji), int(FC_RGBA_UNKNOWN));
    }

    // The player's own files, wherever fontconfig's own configuration looks for them, still hold:
    // their rules and their font folders.
    void keepsThePlayersConfiguration_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("fonts.conf") << u"config/fontconfig/fonts.conf"_s;
        QTest::newRow("conf.d") << u"config/fontconfig/conf.d/50-mine.conf"_s;
        QTest::newRow("old fonts.conf") << u".fonts.conf"_s;
        QTest::newRow("old conf.d") << u".fonts.conf.d/50-mine.conf"_s;
    }

    void keepsThePlayersConfiguration()
    {
        QFETCH(QString, file);
        const QString home = QFile::decodeName(qgetenv("HOME"));
        QVERIFY(write(
            home + QLatin1Char('/') + file, playerFile(QFileInfo(m_playersFace).absolutePath())));
        QVERIFY(FontConfiguration::makeCurrent(m_emoji));
        QCOMPARE(listedFiles(), (QSet<QString> { m_emoji, m_playersFace }));
        QCOMPARE(subpixelOrder(m_emoji), int(FC_RGBA_RGB));
    }

    // A file of the player's that does not parse is reported and passed over, as the system's
    // configuration passes over it.
    void skipsABrokenPlayersFile()
    {
        QVERIFY(write(QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + u"/fontconfig/fonts.conf"_s,
            "<fontconfig><dir>"));
        QVERIFY(FontConfiguration::makeCurrent(m_emoji));
        QCOMPARE(listedFiles(), QSet<QString> { m_emoji });
    }

    // The emoji face's family, as the platform hands it to the screens: the face the game's
    // configuration holds, else the colour face the configuration in use matches for emoji, else
    // none (a monochrome face would draw emoji as outlines).
    void emojiFamily_data()
    {
        QTest::addColumn<bool>("gameConfiguration");
        QTest::addColumn<bool>("askedForTheFace");
        QTest::addColumn<QString>("family");
        QTest::newRow("the game's, its face") << true << true << u"Tovarin Emoji"_s;
        QTest::newRow("the game's, another face") << true << false << u"Tovarin Emoji"_s;
        QTest::newRow("no colour face") << false << true << QString();
    }

    void emojiFamily()
    {
        QFETCH(bool, gameConfiguration);
        QFETCH(bool, askedForTheFace);
        QFETCH(QString, family);
        if (gameConfiguration) {
            QVERIFY(FontConfiguration::makeCurrent(m_emoji));
        } else {
            // The player's monochrome face alone.
            const QString home = QFile::decodeName(qgetenv("HOME"));
            QVERIFY(write(
                home + u"/fonts.conf"_s, playerFile(QFileInfo(m_playersFace).absolutePath())));
            FcConfig *config = FcConfigCreate();
            QVERIFY(FcConfigParseAndLoad(config,
                reinterpret_cast<const FcChar8 *>(
                    QFile::encodeName(home + u"/fonts.conf"_s).constData()),
                FcTrue));
            QVERIFY(FcConfigBuildFonts(config));
            QVERIFY(FcConfigSetCurrent(config));
            FcConfigDestroy(config);
            QCOMPARE(listedFiles(), QSet<QString> { m_playersFace });
        }
        QCOMPARE(FontConfiguration::emojiFamily(askedForTheFace ? m_emoji : m_playersFace), family);
    }

    // Where the system's configuration stays: the current one is not replaced.
    void leavesTheSystemsConfiguration_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("emojiFaceThere");
        QTest::addColumn<bool>("replaced");
        const QByteArray none;
        QTest::newRow("nothing said") << none << none << true << true;
        QTest::newRow("the player's file named") << "FONTCONFIG_FILE"_ba
                                                 << "/etc/fonts/fonts.conf"_ba << true << false;
        QTest::newRow("the player's folder named") << "FONTCONFIG_PATH"_ba
                                                   << "/etc/fonts"_ba << true << false;
        QTest::newRow("the system's asked for") << "TOVARIN_SYSTEM_FONTCONFIG"_ba
                                                << "1"_ba << true << false;
        QTest::newRow("the system's not asked for") << "TOVARIN_SYSTEM_FONTCONFIG"_ba
                                                    << "0"_ba << true << true;
        QTest::newRow("no emoji face") << none << none << false << false;
    }

    void leavesTheSystemsConfiguration()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(bool, emojiFaceThere);
        QFETCH(bool, replaced);
        if (!variable.isEmpty())
            qputenv(variable.constData(), value);
        if (!emojiFaceThere)
            QVERIFY(QFile::remove(m_emoji));
        FcConfig *before = FcConfigGetCurrent();
        QCOMPARE(FontConfiguration::makeCurrent(m_emoji), replaced);
        QCOMPARE(FcConfigGetCurrent() != before, replaced);
    }
};

QTEST_GUILESS_MAIN(tst_FontConfiguration)
#include "tst_fontconfiguration.moc"

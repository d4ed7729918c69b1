#include "FontConfiguration.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifdef TOVARIN_OWN_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#ifdef TOVARIN_OWN_FONTCONFIG
namespace {

QString familyOf(FcPattern *font)
{
    FcChar8 *family = nullptr;
    return font && FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
        ? QString::fromUtf8(reinterpret_cast<const char *>(family))
        : QString();
}

// The family of the face at `file`, if the configuration in use lists it.
QString listedFamily(const QString &file)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(
        pattern, FC_FILE, reinterpret_cast<const FcChar8 *>(QFile::encodeName(file).constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    const QString family = fonts && fonts->nfont > 0 ? familyOf(fonts->fonts[0]) : QString();
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return family;
}

// The family of the colour face the configuration in use draws emoji with, if it has one.
QString matchedFamily()
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("emoji:color=true"));
    if (!pattern)
        return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcBool color = FcFalse;
    const QString family
        = match && FcPatternGetBool(match, FC_COLOR, 0, &color) == FcResultMatch && color
        ? familyOf(match)
        : QString();
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

} // namespace
#endif

QByteArray FontConfiguration::configuration(const QString &emojiFile)
{
    const QFileInfo face(emojiFile);
    const QByteArray folder = face.absolutePath().toHtmlEscaped().toUtf8();
    const QByteArray file = face.absoluteFilePath().toHtmlEscaped().toUtf8();
    // The emoji face's folder may hold a whole family of faces; Qt would list each one. The
    // caches are the system's, so the folder is not scanned again; a stale one is rebuilt in the
    // player's cache as the system's configuration would. The player's own configuration is
    // included as the system's includes it.
    return "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n"
           "  <dir>"
        + folder
        + "</dir>\n"
          "  <selectfont>\n"
          "    <acceptfont><glob>"
        + file
        + "</glob></acceptfont>\n"
          "    <rejectfont><glob>"
        + folder
        + "/*</glob></rejectfont>\n"
          "  </selectfont>\n"
          "  <cachedir>/var/cache/fontconfig</cachedir>\n"
          "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
          "  <include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/conf.d</include>\n"
          "  <include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/fonts.conf</include>\n"
          "  <include ignore_missing=\"yes\" deprecated=\"yes\">~/.fonts.conf.d</include>\n"
          "  <include ignore_missing=\"yes\" deprecated=\"yes\">~/.fonts.conf</include>\n"
          "</fontconfig>\n";
}

bool FontConfiguration::makeCurrent()
{
    return makeCurrent(QStringLiteral(TOVARIN_SYSTEM_EMOJI_FILE));
}

QString FontConfiguration::emojiFamily()
{
    return emojiFamily(QStringLiteral(TOVARIN_SYSTEM_EMOJI_FILE));
}

QString FontConfiguration::emojiFamily(const QString &emojiFile)
{
#ifdef TOVARIN_OWN_FONTCONFIG
    if (QString family = listedFamily(emojiFile); !family.isEmpty())
        return family;
    return matchedFamily();
#else
    Q_UNUSED(emojiFile)
    return {};
#endif
}

bool FontConfiguration::makeCurrent(const QString &emojiFile)
{
#ifdef TOVARIN_OWN_FONTCONFIG
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")
        || !qEnvironmentVariableIsEmpty("FONTCONFIG_PATH")
        || qEnvironmentVariableIntValue("TOVARIN_SYSTEM_FONTCONFIG") == 1)
        return false;
    // Elsewhere, only the system's configuration knows where the player's emoji face is.
    if (!QFileInfo(emojiFile).isFile())
        return false;
    FcConfig *config = FcConfigCreate();
    if (!config)
        return false;
    const QByteArray text = configuration(emojiFile);
    // A player's file that does not parse is reported and passed over, as the system's
    // configuration does; should the game's own not load, the system's stays.
    const bool current = FcConfigParseAndLoadFromMemory(
                             config, reinterpret_cast<const FcChar8 *>(text.constData()), FcTrue)
        && FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    // The current configuration holds its own reference.
    FcConfigDestroy(config);
    return current;
#else
    Q_UNUSED(emojiFile)
    return false;
#endif
}

#include "Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QSet>

using namespace Qt::StringLiterals;

void Fonts::load()
{
    QSet<QString> families;
    for (int weight : { 400, 500, 600, 700 }) {
        const int id = QFontDatabase::addApplicationFont(
            u":/Tovarin/fonts/nunito-%1.ttf"_s.arg(weight));
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            families.insert(family);
    }
    for (const QString &family : families)
        QFont::insertSubstitution(family, u"Noto Color Emoji"_s);
}

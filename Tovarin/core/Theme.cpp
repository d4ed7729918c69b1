/*
 * Builds the fixed theme catalogue once and gives each Theme indexed access to its deck of
 * statements. allThemes turns a constant table of Row entries into Theme values on its first call
 * and returns that same list ever after; the private constructor is reached only from there.
 * Names, emoji and descriptions are converted from UTF-8 literals when the list is built, while
 * the statements stay spans over constant arrays.
 */
#include "Theme.h"

#include "Statements.h"

#include <QCoreApplication>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

// Says when the catalogue is built: the launch leaves that to the first screen that needs it.
Q_LOGGING_CATEGORY(lcCatalogue, "tovarin.catalogue", QtInfoMsg)

// One theme as the catalogue lists it. The name and description are translation keys; the
// screens look them up in context "Theme".
struct Row
{
    // Must match the source text in the translation files byte for byte, or the lookup falls back
    // to the English key.
    const char *name;
    // Shown as it is, never translated.
    const char *emoji;
    const char *description;
    NamedColor::Value color;
    // A view only; the array it covers lives for the whole process.
    std::span<const QStringView> questions;
};

} // namespace

// Every construction draws a new random UUID, so ids differ between launches; copies of one Theme
// keep the same id.
Theme::Theme(QString name, QString emoji, QString description, NamedColor::Value color,
    std::span<const QStringView> questions)
    : m_id(QUuid::createUuid())
    , m_name(std::move(name))
    , m_emoji(std::move(emoji))
    , m_description(std::move(description))
    , m_questions(questions)
    , m_color(color)
{ }

QString Theme::question(int index) const
{
    // Covers the default Theme too, whose empty span gives questionCount 0.
    if (index < 0 || index >= questionCount())
        return {};
    const QStringView text = m_questions[size_t(index)];
    // The returned QString shares the constant text rather than owning a copy, which is sound only
    // because the arrays never go away.
    return QString::fromRawData(text.constData(), text.size());
}

const QList<Theme> &Theme::allThemes()
{
    // A function-local static is initialised exactly once, even under concurrent first calls.
    static const QList<Theme> themes = [] {
        // The home screen's order.
        const Row rows[] = {
            { QT_TRANSLATE_NOOP("Theme", "Flirty Starters"), "😉",
                QT_TRANSLATE_NOOP("Theme", "Cheeky ice‑breakers with a spark."), NamedColor::Pink,
                Statements::flirtyStarters },
            { QT_TRANSLATE_NOOP("Theme", "Date Night"), "❤️",
                QT_TRANSLATE_NOOP("Theme", "Romantic prompts for sweet moments."), NamedColor::Red,
                Statements::dateNight },
            { QT_TRANSLATE_NOOP("Theme", "Texting & DMs"), "📱",
                QT_TRANSLATE_NOOP("Theme", "Crush texts, emojis, and late‑night chats."),
                NamedColor::Teal, Statements::textingAndDms },
            { QT_TRANSLATE_NOOP("Theme", "Party & Public"), "🎉",
                QT_TRANSLATE_NOOP("Theme", "Dance floors, city nights, bold (PG) moves."),
                NamedColor::Orange, Statements::partyAndPublic },
            { QT_TRANSLATE_NOOP("Theme", "First Kisses & Firsts"), "💋",
                QT_TRANSLATE_NOOP("Theme", "First dates, first hugs, first kisses."),
                NamedColor::Purple, Statements::firstKissesAndFirsts },
            { QT_TRANSLATE_NOOP("Theme", "Together Time"), "💞",
                QT_TRANSLATE_NOOP("Theme", "Cozy, wholesome moments for two."), NamedColor::Mint,
                Statements::togetherTime },
            { QT_TRANSLATE_NOOP("Theme", "Confessions"), "🙊",
                QT_TRANSLATE_NOOP("Theme", "Secrets, close calls, and honest moments."),
                NamedColor::Red, Statements::confessions },
            { QT_TRANSLATE_NOOP("Theme", "Travel Crushes"), "✈️",
                QT_TRANSLATE_NOOP("Theme", "Trips, adventures, and unforgettable memories."),
                NamedColor::Blue, Statements::travelCrushes },
        };
        // Reserving the table's eight rows up front means the list never reallocates while it is
        // filled.
        QList<Theme> list;
        list.reserve(std::size(rows));
        for (const Row &row : rows) {
            list.append(Theme(QString::fromUtf8(row.name), QString::fromUtf8(row.emoji),
                QString::fromUtf8(row.description), row.color, row.questions));
        }
        // Debug level sits below the category's QtInfoMsg default, so this line is silent unless
        // logging rules enable it.
        qCDebug(lcCatalogue) << "catalogue built:" << list.size() << "themes";
        return list;
    }();
    return themes;
}

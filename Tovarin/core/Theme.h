#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <span>

// The platform's named colours. The screens turn them into their dark-appearance values.
namespace NamedColor {
Q_NAMESPACE
enum Value { Pink, Red, Teal, Orange, Purple, Mint, Blue, Gray };
Q_ENUM_NS(Value)
} // namespace NamedColor

// One themed deck. Immutable; the catalogue makes the only instances.
class Theme
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString emoji READ emoji CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(NamedColor::Value color READ color CONSTANT)
    Q_PROPERTY(int questionCount READ questionCount CONSTANT)

public:
    // An empty theme, for containers that need one; the catalogue never holds it.
    Theme() = default;

    [[nodiscard]] QUuid id() const { return m_id; }
    // The name and description are translation keys: the English texts.
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString emoji() const { return m_emoji; }
    [[nodiscard]] QString description() const { return m_description; }
    [[nodiscard]] NamedColor::Value color() const { return m_color; }
    [[nodiscard]] std::span<const QStringView> questions() const { return m_questions; }
    [[nodiscard]] int questionCount() const { return int(m_questions.size()); }
    // A statement as a QString over the constant text, without copying it.
    [[nodiscard]] Q_INVOKABLE QString question(int index) const;

    // The eight built-in themes, in the order of the home screen. Built on the first call, from
    // any thread, exactly once; the same list for the life of the process.
    [[nodiscard]] static const QList<Theme> &allThemes();

private:
    Theme(QString name, QString emoji, QString description, NamedColor::Value color,
        std::span<const QStringView> questions);

    QUuid m_id;
    QString m_name;
    QString m_emoji;
    QString m_description;
    std::span<const QStringView> m_questions;
    NamedColor::Value m_color = NamedColor::Gray;
};

Q_DECLARE_METATYPE(Theme)

/*
 * Reads and writes XML property lists whose root is a dict. parse refuses documents over
 * maxFileSize, then Parser walks the reader's token stream: run accepts one dict, bare or inside a
 * plist element, and value dispatches on the element name, recursing through dict and array with a
 * depth count. The first error text is kept in m_error, so the innermost cause is what callers
 * see. Scalars whose text does not read as their type become PlistRawValue, which serialize writes
 * back unchanged. serialize emits the header, plist wrapper and values, replacing characters XML
 * 1.0 cannot hold and escaping carriage returns.
 */
#include "PropertyList.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace {

using namespace Qt::StringLiterals;

// Only plain decimals: "010", "0x10" or "12abc" written by another tool must not read as a number.
std::optional<qint64> parseInteger(const QString &text)
{
    // A zero may only stand alone, so "010" fails while "0", "-0" and "-42" match.
    static const QRegularExpression pattern(u"^-?(0|[1-9][0-9]*)$"_s);
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Text can match the pattern yet overflow, e.g. twenty nines; toLongLong then fails and the
    // caller keeps it as a raw value.
    const qint64 value = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> parseReal(const QString &text)
{
    // Lowercased so "NaN" or "INF" match; formatReal writes "nan", "+infinity" and "-infinity",
    // which all read back here.
    const QString t = text.trimmed().toLower();
    if (t == u"nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (t == u"inf" || t == u"+inf" || t == u"infinity" || t == u"+infinity")
        return std::numeric_limits<double>::infinity();
    if (t == u"-inf" || t == u"-infinity")
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    const double value = t.toDouble(&ok);
    // Only the spelled-out words above may yield an infinity; other text that converts to one, or
    // fails to convert, goes to the raw-value fallback.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDateTime> parseDate(const QString &text)
{
    // Only whole seconds in UTC with a trailing Z, the same shape writeValue emits; a fraction or
    // an offset leaves the text as a raw value.
    static const QRegularExpression pattern(
        u"^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})Z$"_s);
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks digit counts only, so month 13, hour 24 or a day past the month's end are
    // refused here, as is year zero.
    if (!day.isValid() || !time.isValid() || day.year() < 1)
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

std::optional<QByteArray> parseData(const QString &text)
{
    // Characters outside Latin-1 become '?', which is not base64, so such text fails decoding
    // below.
    QByteArray compact = text.toLatin1();
    // Plist tools wrap and indent base64, so whitespace is dropped before strict decoding.
    compact.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Reads one document through a single reader; each method leaves the reader on the end tag of what
// it read, and m_error keeps the first problem found.
class Parser
{
public:
    explicit Parser(const QByteArray &document)
        : m_xml(document)
    { }

    PropertyList::ParseResult run()
    {
        PropertyList::ParseResult result;
        if (!nextStartElement()) {
            result.error = m_error.isEmpty() ? u"no root element"_s : m_error;
            return result;
        }
        // Records whether a closing plist tag is allowed after the root value.
        bool wrapped = false;
        if (m_xml.name() == u"plist") {
            wrapped = true;
            if (!nextStartElement()) {
                result.error = m_error.isEmpty() ? u"empty plist"_s : m_error;
                return result;
            }
        }
        // Arrays and scalars at the root are refused; callers get a map.
        if (m_xml.name() != u"dict") {
            result.error = u"the root is <%1>, not <dict>"_s.arg(m_xml.name());
            return result;
        }
        // The root dict counts as depth 1, so with maxDepth 64 the 65th nested container is
        // refused.
        std::optional<QVariant> root = value(1);
        if (!root) {
            result.error = m_error;
            return result;
        }
        // Nothing but the closing tag may follow the root value.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                result.error = u"more than one root value"_s;
                return result;
            }
            // Only a wrapped document may still have an end tag here, the plist's own.
            if ((token == QXmlStreamReader::EndElement && !wrapped)
                || (token == QXmlStreamReader::Characters && !m_xml.isWhitespace())) {
                result.error = u"line %1: content after the root value"_s.arg(m_xml.lineNumber());
                return result;
            }
        }
        // Errors found only at the end, such as a truncated file, show up here.
        if (m_xml.hasError()) {
            result.error = xmlError();
            return result;
        }
        result.root = root->toMap();
        return result;
    }

private:
    QString xmlError() const
    {
        return u"line %1: %2"_s.arg(m_xml.lineNumber()).arg(m_xml.errorString());
    }

    // Skips whitespace, comments, processing instructions and a document type that declares no
    // entities; false at an end tag or an error.
    bool nextStartElement()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            // Returning false at an end tag is how dict and array find their end: the reader then
            // sits on the container's own end tag.
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return false;
            case QXmlStreamReader::DTD:
                // A plist has no use for entities. An external one would read as empty text and
                // be written back empty, losing the value without a word.
                if (!m_xml.entityDeclarations().isEmpty()) {
                    m_error = u"line %1: the document type declares XML entities"_s.arg(
                        m_xml.lineNumber());
                    return false;
                }
                break;
            case QXmlStreamReader::Characters:
                // Text between elements is an error; text inside a scalar is read by
                // readElementText instead.
                if (!m_xml.isWhitespace()) {
                    m_error = u"line %1: text outside of a value"_s.arg(m_xml.lineNumber());
                    return false;
                }
                break;
            default:
                break;
            }
        }
        // Sets m_error so a caller seeing false can tell a broken stream from a plain end tag.
        if (m_xml.hasError())
            m_error = xmlError();
        return false;
    }

    // Reads the value whose start tag is current; the reader ends on its end tag.
    std::optional<QVariant> value(int depth)
    {
        // The view points into the reader's current token, so it is used only before the reader
        // advances; element copies it for later use.
        const QStringView name = m_xml.name();
        if (name == u"dict" || name == u"array") {
            if (depth > PropertyList::maxDepth) {
                m_error = u"nested deeper than %1 levels"_s.arg(PropertyList::maxDepth);
                return std::nullopt;
            }
            return name == u"dict" ? dict(depth) : array(depth);
        }
        if (name == u"true" || name == u"false") {
            const bool b = name == u"true";
            // readElementText also flags an error if a child element appears inside.
            if (!m_xml.readElementText().isEmpty() || m_xml.hasError())
                return fail(u"<true/> and <false/> must be empty"_s);
            return QVariant(b);
        }
        const QString element = name.toString();
        if (element != u"string" && element != u"integer" && element != u"real"
            && element != u"date" && element != u"data") {
            return fail(u"line %1: unknown element <%2>"_s.arg(m_xml.lineNumber()).arg(element));
        }
        // A child element inside a scalar, e.g. <string><b/></string>, makes this fail.
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            return fail(xmlError());
        // Strings are kept verbatim, with no trimming.
        if (element == u"string")
            return QVariant(text);
        std::optional<QVariant> parsed;
        if (element == u"integer") {
            if (auto v = parseInteger(text))
                parsed = QVariant::fromValue<qint64>(*v);
        } else if (element == u"real") {
            if (auto v = parseReal(text))
                parsed = QVariant(*v);
        } else if (element == u"date") {
            if (auto v = parseDate(text))
                parsed = QVariant(*v);
        } else if (auto v = parseData(text)) {
            parsed = QVariant(*v);
        }
        if (parsed)
            return parsed;
        // Keeps the element name and exact text, so an out-of-range integer is written back as the
        // same <integer>.
        return QVariant::fromValue(PlistRawValue { element, text });
    }

    std::optional<QVariant> dict(int depth)
    {
        // A repeated key replaces the earlier value, so the last one wins.
        QVariantMap map;
        while (nextStartElement()) {
            // Every child of a dict must alternate key then value.
            if (m_xml.name() != u"key")
                return fail(
                    u"line %1: <dict> holds <%2> where a <key> belongs"_s.arg(m_xml.lineNumber())
                        .arg(m_xml.name()));
            const QString key = m_xml.readElementText();
            if (m_xml.hasError())
                return fail(xmlError());
            // A key followed directly by the dict's end tag has no value.
            if (!nextStartElement())
                return fail(m_error.isEmpty() ? u"key \"%1\" has no value"_s.arg(key) : m_error);
            auto v = value(depth + 1);
            // The inner failure already set m_error, so it is passed on unchanged.
            if (!v)
                return v;
            map.insert(key, *v);
        }
        // nextStartElement also returns false on errors; this separates them from the normal end
        // tag.
        if (!m_error.isEmpty() || m_xml.hasError())
            return fail(m_error.isEmpty() ? xmlError() : m_error);
        return QVariant(map);
    }

    std::optional<QVariant> array(int depth)
    {
        QVariantList list;
        while (nextStartElement()) {
            auto v = value(depth + 1);
            if (!v)
                return v;
            list.append(*v);
        }
        if (!m_error.isEmpty() || m_xml.hasError())
            return fail(m_error.isEmpty() ? xmlError() : m_error);
        return QVariant(list);
    }

    // Only the first error is kept, so a deep "nested deeper" message is not replaced by a vaguer
    // outer one.
    std::nullopt_t fail(const QString &error)
    {
        if (m_error.isEmpty())
            m_error = error;
        return std::nullopt;
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

// XML 1.0 cannot carry most control characters; a string holding one would make the file
// unreadable.
QString xmlSafe(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        // Tab, line feed and carriage return are the only control characters XML 1.0 allows.
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        bool badSurrogate = false;
        // A valid pair is skipped as a unit; a lone half of either kind is replaced.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < out.size() && QChar::isLowSurrogate(out.at(i + 1).unicode()))
                ++i;
            else
                badSurrogate = true;
        } else if (QChar::isLowSurrogate(c)) {
            badSurrogate = true;
        }
        // U+FFFE and U+FFFF are not XML characters either.
        if (control || badSurrogate || c == 0xFFFE || c == 0xFFFF)
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// XML reads a raw carriage return as a line feed, so it goes out as a character reference.
void writeText(QXmlStreamWriter &w, const QString &element, const QString &text)
{
    w.writeStartElement(element);
    // "a\rb" splits into "a" and "b" and is written as a&#13;b, so the carriage return survives
    // reading.
    const QStringList pieces = text.split(u'\r');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            w.writeEntityReference(u"#13"_s);
        w.writeCharacters(pieces.at(i));
    }
    w.writeEndElement();
}

QString formatReal(double value)
{
    if (std::isnan(value))
        return u"nan"_s;
    if (std::isinf(value))
        return value > 0 ? u"+infinity"_s : u"-infinity"_s;
    // The shortest form that reads back to the same double, e.g. 0.1 gives "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void writeValue(QXmlStreamWriter &w, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        w.writeEmptyElement(v.toBool() ? u"true"_s : u"false"_s);
        return;
    // Int, UInt and LongLong all fit in qint64.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        w.writeTextElement(u"integer"_s, QString::number(v.toLongLong()));
        return;
    case QMetaType::ULongLong:
        // Printed unsigned, so values above the qint64 maximum keep their digits; parseInteger
        // then fails toLongLong and reads them back as a raw value.
        w.writeTextElement(u"integer"_s, QString::number(v.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        w.writeTextElement(u"real"_s, formatReal(v.toDouble()));
        return;
    case QMetaType::QDateTime:
        // Converted to UTC and cut to whole seconds, matching what parseDate accepts; milliseconds
        // are lost.
        w.writeTextElement(u"date"_s, v.toDateTime().toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ"_s));
        return;
    case QMetaType::QByteArray:
        w.writeTextElement(u"data"_s, QString::fromLatin1(v.toByteArray().toBase64()));
        return;
    case QMetaType::QVariantList:
    // A QStringList converts to a list of strings, each written as <string>.
    case QMetaType::QStringList: {
        const QVariantList list = v.toList();
        if (list.isEmpty()) {
            w.writeEmptyElement(u"array"_s);
            return;
        }
        w.writeStartElement(u"array"_s);
        for (const QVariant &item : list)
            writeValue(w, item);
        w.writeEndElement();
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        if (map.isEmpty()) {
            w.writeEmptyElement(u"dict"_s);
            return;
        }
        w.writeStartElement(u"dict"_s);
        // QVariantMap iterates in key order, so keys are written sorted whatever order the file
        // had.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Keys pass through xmlSafe as values do.
            writeText(w, u"key"_s, xmlSafe(it.key()));
            writeValue(w, it.value());
        }
        w.writeEndElement();
        return;
    }
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<PlistRawValue>()) {
        const auto raw = v.value<PlistRawValue>();
        writeText(w, raw.element, xmlSafe(raw.text));
        return;
    }
    // Anything else goes out as its string form; a type with no string conversion writes an empty
    // string.
    writeText(w, u"string"_s, xmlSafe(v.toString()));
}

} // namespace

namespace PropertyList {

ParseResult parse(const QByteArray &document)
{
    // Checked before any XML work, so an oversized file is never walked.
    if (document.size() > maxFileSize)
        return { std::nullopt, u"larger than %1 bytes"_s.arg(maxFileSize) };
    return Parser(document).run();
}

QByteArray serialize(const QVariantMap &root)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    // A negative indent writes tabs, one per level here.
    w.setAutoFormattingIndent(-1);
    w.writeStartDocument(u"1.0"_s);
    // This declaration declares no entities, so nextStartElement accepts it when the file is read
    // again.
    w.writeDTD(u"<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"_s);
    w.writeStartElement(u"plist"_s);
    w.writeAttribute(u"version"_s, u"1.0"_s);
    writeValue(w, QVariant(root));
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

} // namespace PropertyList

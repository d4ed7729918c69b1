#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>

// What one logging category says while this lives, its debug messages included: how a test sees
// what the game does inside without a hook of its own. One at a time, made once the test runs (the
// test library installs its own handler when it starts); other categories' messages go on to the
// handler before it.
class CategoryLog
{
public:
    explicit CategoryLog(const char *category)
        : m_category(category)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&CategoryLog::handle);
        QLoggingCategory::setFilterRules(
            QString::fromLatin1(category) + QStringLiteral(".debug=true"));
    }
    ~CategoryLog()
    {
        QLoggingCategory::setFilterRules({});
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    CategoryLog(const CategoryLog &) = delete;
    CategoryLog &operator=(const CategoryLog &) = delete;

    [[nodiscard]] QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        CategoryLog *log = s_current;
        if (qstrcmp(context.category, log->m_category) == 0) {
            QMutexLocker lock(&log->m_mutex);
            log->m_messages.append(message);
        } else {
            log->m_previous(type, context, message);
        }
    }

    // Messages may come from any thread.
    static inline std::atomic<CategoryLog *> s_current = nullptr;
    const char *m_category;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_messages;
};

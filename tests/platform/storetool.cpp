// A small program around the settings store, for tests that need another process or another tool.
#include "PlistUserDefaults.h"
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <chrono>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

int usage()
{
    QTextStream(stderr) << "usage: storetool write-all|loop|versions|keys|hold FILE [ARGS]\n";
    return 2;
}

QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage();
    const QString mode = args.at(1);
    const QString file = args.at(2);
    QTextStream out(stdout);

    if (mode == u"write-all") {
        // One value of every type the app writes, at the edges of each range.
        PlistUserDefaults store(file);
        store.setBool(u"boolTrue"_s, true);
        store.setBool(u"boolFalse"_s, false);
        store.setInteger(u"intMax"_s, std::numeric_limits<qint64>::max());
        store.setInteger(u"intMin"_s, std::numeric_limits<qint64>::min());
        store.setInteger(u"intZero"_s, 0);
        store.setDate(u"dateEarly"_s, utc(1, 1, 1));
        store.setDate(u"dateLate"_s, utc(9999, 12, 31, 23, 59, 59));
        store.setDate(u"date1969"_s, utc(1969, 7, 20, 20, 17, 40));
        store.setDate(u"date2100"_s, utc(2100, 2, 28, 12));
        store.setString(u"text"_s, u"Never have I ever kissed someone new on New Year’s 😉 & <b>"_s);
        store.setStringList(u"list"_s, { u"slow‑danced"_s, u""_s, u"‘quoted’"_s });
        return store.sync() ? 0 : 1;
    }
    if (mode == u"loop") {
        // Each version of the file holds the same n under three keys, so a torn write shows.
        PlistUserDefaults store(file);
        for (qint64 n = store.integer(u"n"_s) + 1;; ++n) {
            store.setInteger(u"n"_s, n);
            store.setString(u"s"_s, QString::number(n));
            store.setStringList(u"list"_s, QStringList(int(n % 50) + 1, QString::number(n)));
            if (!store.sync())
                return 1;
            out << n << Qt::endl;
        }
    }
    if (mode == u"versions" && args.size() == 4) {
        // As loop, but a given number of versions, going on past a failed save as the app does.
        // Says how it went by its exit status alone: under injected faults any output may fail.
        // Nothing is saved but when asked, so that each save holds a whole version and a run's
        // calls do not depend on timing.
        PlistUserDefaults store(file, { std::chrono::hours(1), std::chrono::hours(1), {} });
        const int count = args.at(3).toInt();
        bool saved = false;
        for (qint64 n = store.integer(u"n"_s) + 1, last = n + count; n < last; ++n) {
            store.setInteger(u"n"_s, n);
            store.setString(u"s"_s, QString::number(n));
            store.setStringList(u"list"_s, QStringList(int(n % 50) + 1, QString::number(n)));
            saved = store.sync();
            if (store.integer(u"n"_s) != n || store.object(u"s"_s) != QString::number(n))
                return 5; // memory lost a value
        }
        if (!store.isPersistent())
            return 4; // the file could not be read: nothing was saved
        return saved ? 0 : 3; // 3: the last version did not reach the disk
    }
    if (mode == u"keys" && args.size() == 5) {
        PlistUserDefaults store(file, { std::chrono::milliseconds(0), {}, {} });
        const int count = args.at(4).toInt();
        for (int i = 0; i < count; ++i) {
            store.setInteger(args.at(3) + QString::number(i), i);
            if (!store.sync())
                return 1;
        }
        return 0;
    }
    if (mode == u"hold" && args.size() == 5) {
        // Keeps a change in memory until a signal ends the process, as the app does.
        PlistUserDefaults store(file, { std::chrono::hours(1), {}, {} });
        TerminationSignals signals_;
        QObject::connect(&signals_, &TerminationSignals::received, &app, &QCoreApplication::quit);
        bool saved = false;
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] { saved = store.sync(); });
        store.setInteger(args.at(3), args.at(4).toLongLong());
        out << "ready" << Qt::endl;
        QCoreApplication::exec();
        return saved ? 0 : 1;
    }
    return usage();
}

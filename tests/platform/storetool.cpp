// A small program around the settings store, for tests that need another process or another tool.
#include "PlistUserDefaults.h"
#include "RawUserDefaults.h"
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <chrono>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Store = RawUserDefaults<PlistUserDefaults>;

// The counter each version of the file holds.
const IntegerSetting counter { u"n"_s };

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
        Store store(file);
        store.setValue(BoolSetting { u"boolTrue"_s }, true);
        store.setValue(BoolSetting { u"boolFalse"_s }, false);
        store.setValue(IntegerSetting { u"intMax"_s }, std::numeric_limits<qint64>::max());
        store.setValue(IntegerSetting { u"intMin"_s }, std::numeric_limits<qint64>::min());
        store.setValue(IntegerSetting { u"intZero"_s }, 0);
        store.setValue(DateSetting { u"dateEarly"_s }, utc(1, 1, 1));
        store.setValue(DateSetting { u"dateLate"_s }, utc(9999, 12, 31, 23, 59, 59));
        store.setValue(DateSetting { u"date1969"_s }, utc(1969, 7, 20, 20, 17, 40));
        store.setValue(DateSetting { u"date2100"_s }, utc(2100, 2, 28, 12));
        store.setObject(u"text"_s, u"Never have I ever kissed someone new on New Year’s 😉 & <b>"_s);
        store.setStringList(u"list"_s, { u"slow‑danced"_s, u""_s, u"‘quoted’"_s });
        return store.sync() ? 0 : 1;
    }
    if (mode == u"loop") {
        // Each version of the file holds the same n under three keys, so a torn write shows.
        Store store(file);
        for (qint64 n = store.value(counter) + 1;; ++n) {
            store.setValue(counter, n);
            store.setObject(u"s"_s, QString::number(n));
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
        Store store(file, { std::chrono::hours(1), std::chrono::hours(1), {} });
        const int count = args.at(3).toInt();
        bool saved = false;
        for (qint64 n = store.value(counter) + 1, last = n + count; n < last; ++n) {
            store.setValue(counter, n);
            store.setObject(u"s"_s, QString::number(n));
            store.setStringList(u"list"_s, QStringList(int(n % 50) + 1, QString::number(n)));
            saved = store.sync();
            if (store.value(counter) != n || store.object(u"s"_s) != QString::number(n))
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
            store.setValue(IntegerSetting { args.at(3) + QString::number(i) }, i);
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
        store.setValue(IntegerSetting { args.at(3) }, args.at(4).toLongLong());
        out << "ready" << Qt::endl;
        QCoreApplication::exec();
        return saved ? 0 : 1;
    }
    return usage();
}

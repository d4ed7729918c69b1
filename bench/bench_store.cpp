// What a settings write costs the UI thread, and how long until it is on disk.
#include "PlistUserDefaults.h"
#include "PropertyList.h"
#include "StoredKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Returns the element at index size/2 of a sorted copy, which for even counts is the upper of the
// two middle values: with 8 landings it is the fifth smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Reads and parses the whole file on each call; an unopenable or unparsable file gives an invalid
// QVariant, which converts to 0.
QVariant onDisk(const QString &path, const QString &key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const auto parsed = PropertyList::parse(f.readAll());
    return parsed.root ? parsed.root->value(key) : QVariant();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tovarin/defaults.plist"_s);
    QTextStream out(stdout);

    // A file of the size the game keeps, with some favourites, which the game reads and never
    // writes.
    QVariantList favourites;
    for (int i = 0; i < 50; ++i)
        favourites << u"Never have I ever done thing number %1"_s.arg(i);
    const QByteArray bytes
        = PropertyList::serialize({ { StoredKeys::favoriteQuestions.key, favourites } });
    // The plist sits in a subdirectory of the temporary directory, so it must exist before the
    // file can be opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        out << "cannot write " << path << '\n';
        return 1;
    }
    file.close();
    // Constructed only after the seed file is written, so the store starts from that content.
    PlistUserDefaults store(path);

    constexpr int writes = 20000;
    std::vector<double> costs;
    costs.reserve(writes);
    QElapsedTimer timer;
    for (int i = 0; i < writes; ++i) {
        timer.start();
        store.setValue(StoredKeys::reviewQuestionCount, i);
        costs.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    // Syncs so that no write from the timing loop is still pending when the landing measurements
    // begin.
    store.sync();

    // Time from a write to the file holding it, with no quit or signal to hurry it.
    constexpr int landings = 8;
    std::vector<double> toDisk;
    for (int i = 0; i < landings; ++i) {
        // Starting at 1,000,000 keeps each value apart from the 0 to 19999 already written, so
        // only this write can satisfy the poll.
        const qint64 value = 1'000'000 + i;
        timer.start();
        store.setValue(StoredKeys::reviewQuestionCount, value);
        while (onDisk(path, StoredKeys::reviewQuestionCount.key).toLongLong() != value) { }
        toDisk.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    std::vector<double> syncs;
    for (int i = 0; i < 50; ++i) {
        // Each timed sync follows a fresh change, so it always has one to flush.
        store.setValue(StoredKeys::reviewQuestionCount, i);
        timer.start();
        store.sync();
        syncs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    out << "store.write_ui_median_us " << median(costs) << '\n';
    out << "store.write_ui_max_us " << *std::max_element(costs.begin(), costs.end()) << '\n';
    out << "store.write_to_disk_median_ms " << median(toDisk) << '\n';
    out << "store.write_to_disk_max_ms " << *std::max_element(toDisk.begin(), toDisk.end()) << '\n';
    out << "store.sync_median_ms " << median(syncs) << '\n';
    return 0;
}

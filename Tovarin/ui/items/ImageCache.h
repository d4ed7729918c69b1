#pragma once

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <utility>

// Every image of one kind made in this run, by key: the emoji, the symbols, the shadows. The
// screens show a handful of each at one or two ratios and text sizes, so nothing needs to go.
// Safe on any thread (symbols are painted on the render thread, shadows on the thread pool); an
// image asked for while it is being made is made once.
template<typename Image>
class ImageCache
{
public:
    // The image under `key`, made now on this thread by `make` if it is not there yet.
    template<typename Make>
    Image get(const QString &key, Make make)
    {
        auto [future, promise] = lookUp(key);
        if (promise)
            fulfil(*promise, make);
        return future.result();
    }

    // The same, made on the thread pool if it is not there yet.
    template<typename Make>
    QFuture<Image> later(const QString &key, Make make)
    {
        auto [future, promise] = lookUp(key);
        if (promise)
            QThreadPool::globalInstance()->start(
                [promise, make]() mutable { fulfil(*promise, make); });
        return future;
    }

private:
    template<typename Make>
    static void fulfil(QPromise<Image> &promise, Make &make)
    {
        promise.addResult(make());
        promise.finish();
    }

    // The image's future, and the promise to make it when no one has yet.
    std::pair<QFuture<Image>, std::shared_ptr<QPromise<Image>>> lookUp(const QString &key)
    {
        const QMutexLocker lock(&m_mutex);
        if (const auto found = m_images.constFind(key); found != m_images.cend())
            return { *found, nullptr };
        auto promise = std::make_shared<QPromise<Image>>();
        promise->start();
        QFuture<Image> future = promise->future();
        m_images.insert(key, future);
        return { future, promise };
    }

    mutable QMutex m_mutex;
    QHash<QString, QFuture<Image>> m_images;
};

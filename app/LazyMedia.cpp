/*
 * Puts off loading the media module until a camera reader or a sound is needed, then passes calls
 * on to the objects it makes. LazyCodeReader remembers what it was told before its reader existed
 * and replays it when reader() creates one. A forced availability takes precedence over the
 * reader's own. A failed load is remembered, so each object logs it once and from then on does
 * without.
 */
#include "LazyMedia.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QLibrary>

namespace app {

// The static initialiser runs once per process, so a failed load is not tried again and later
// callers get the same stored reason. QLibrary's destructor does not unload, so the factory's code
// stays mapped after the local object is gone.
MediaModule *mediaModule(QString *why)
{
    static QString failure;
    static const std::unique_ptr<MediaModule> module = [] {
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/camillero_media"));
        auto factory = reinterpret_cast<CamilleroMediaFactory *>(library.resolve(CamilleroMediaFactoryName));
        if (!factory)
            failure = library.errorString();
        return std::unique_ptr<MediaModule>(factory ? factory() : nullptr);
    }();
    if (!module && why)
        *why = failure;
    return module.get();
}

LazyCodeReader::LazyCodeReader(Make make, platform::Log &log) : m_make(std::move(make)), m_log(log) {}

LazyCodeReader::~LazyCodeReader() = default;

// Const because availability() is const and may be the first to need the reader; hence the mutable
// members and the cast below.
platform::CodeReader *LazyCodeReader::reader() const
{
    if (m_reader || m_failed)
        return m_reader.get();
    QString why;
    MediaModule *module = mediaModule(&why);
    if (!module) {
        m_failed = true;
        m_log.line(QStringLiteral("Camera reader: the media module could not be loaded: ") + why);
        return nullptr;
    }
    MediaModule::StillImageReader made = m_make(*module);
    m_reader = std::move(made.reader);
    m_show = std::move(made.show);
    auto *self = const_cast<LazyCodeReader *>(this);
    m_reader->setDecodedHandler([self](const QString &text) { self->deliver(text); });
    m_reader->setAvailabilityHandler([self](platform::CameraAvailability availability) { self->availabilityChanged(availability); });
    // The screen may have set these before there was a reader; without the replay they would be
    // lost.
    m_reader->setDecodeArea(m_area);
    m_reader->setPreview(m_preview);
    if (m_show && !m_still.isNull())
        m_show(m_still);
    return m_reader.get();
}

void LazyCodeReader::reset()
{
    readingStarted();
    if (auto *r = reader())
        r->reset();
}

void LazyCodeReader::start()
{
    // A camera forced to be missing or refused must not start, and the module is not loaded for
    // it. Forced to Available, the reader starts as usual.
    if (m_forced && *m_forced != platform::CameraAvailability::Available)
        return;
    if (auto *r = reader())
        r->start();
}

void LazyCodeReader::stop()
{
    if (m_reader)
        m_reader->stop();
}

bool LazyCodeReader::running() const
{
    return m_reader && m_reader->running();
}

void LazyCodeReader::setTorch(bool on)
{
    if (m_reader)
        m_reader->setTorch(on);
}

// Unlike running(), this can load the module, as only the reader knows the answer. A forced value
// avoids that.
platform::CameraAvailability LazyCodeReader::availability() const
{
    if (m_forced)
        return *m_forced;
    auto *r = reader();
    return r ? r->availability() : platform::CameraAvailability::NoCamera;
}

void LazyCodeReader::setDecodeArea(const QRectF &area)
{
    m_area = area;
    if (m_reader)
        m_reader->setDecodeArea(area);
}

void LazyCodeReader::setPreview(QObject *videoSink)
{
    // Held in a QPointer, so a sink deleted before the reader exists is replayed as null, not as a
    // dangling pointer.
    m_preview = videoSink;
    if (m_reader)
        m_reader->setPreview(videoSink);
}

void LazyCodeReader::force(std::optional<platform::CameraAvailability> availability)
{
    // Repeating the current value notifies nobody.
    if (availability == m_forced)
        return;
    m_forced = availability;
    if (m_forced && m_reader)
        m_reader->stop();
    // When forcing ends, this asks the reader itself and may load the module to do so. The
    // parameter hides the method's name, hence this->.
    availabilityChanged(this->availability());
}

void LazyCodeReader::showStillImage(const QImage &image)
{
    // Kept even without a reader to show it, so one made later starts with the latest image.
    m_still = image;
    if (m_show)
        m_show(image);
}

LazySoundPlayer::~LazySoundPlayer() = default;

// Safe to repeat: after a success or a failure it returns at once. play() calls it each time, so
// preparing ahead is optional, and after a failed load play() stays silent.
void LazySoundPlayer::prepare()
{
    if (m_player || m_failed)
        return;
    QString why;
    MediaModule *module = mediaModule(&why);
    if (!module) {
        m_failed = true;
        m_log.line(QStringLiteral("Sound: the media module could not be loaded: ") + why);
        return;
    }
    m_player = module->soundPlayer(m_log);
}

void LazySoundPlayer::play(const QString &clip)
{
    prepare();
    if (m_player)
        m_player->play(clip);
}

} // namespace app

// A device whose key was lost or replaced starts as a new device and keeps, aside, every file
// sealed under the old key.

#include "StoreTestSupport.h"
#include "store/Containers.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace store;

namespace {

// A remembered bearer and the synchronised users, sealed under `keys`.
void writeDevice(const QString &dataDir, platform::KeyStore &keys, platform::Log &log)
{
    Storage storage(dataDir, keys, log);
    EXPECT_FALSE(storage.setAsideIfKeyChanged(sealedFiles()));
    auto user = std::make_shared<records::UsuarioCamillero>();
    user->idUsuario = 1;
    user->password = QStringLiteral("camilla1");
    REGISTRO registro(&storage);
    registro.data.Sincronizado = true;
    registro.data.Recordar = true;
    registro.data.Usuario = user;
    registro.Save();
    USUARIOS_CAMILLEROS users(&storage);
    users.data = {user};
    users.Save();
}

TEST(KeyChange, ALostOrReplacedKeyStartsANewDeviceWithTheOldFilesKept)
{
    const struct {
        const char *name;
        std::function<std::unique_ptr<platform::KeyStore>(const QString &dataDir)> nextKeys;
    } cases[] = {
        {"key file lost", [](const QString &dataDir) {
             QFile::remove(dataDir + "/device.key");
             return std::make_unique<platform::FileKeyStore>(dataDir);
         }},
        {"key replaced", [](const QString &) { return std::make_unique<platform::MemoryKeyStore>(QByteArray(32, '\x11')); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        platform::CaptureLog log;
        const QString dataDir = dir.path() + "/data";
        platform::FileKeyStore firstKeys(dataDir);
        writeDevice(dataDir, firstKeys, log);

        const auto keys = c.nextKeys(dataDir);
        Storage storage(dataDir, *keys, log);
        EXPECT_TRUE(storage.setAsideIfKeyChanged(sealedFiles()));
        EXPECT_TRUE(log.contains("The device key is not the one that sealed the files of earlier runs"));
        for (const SealedFile &file : sealedFiles()) {
            EXPECT_FALSE(QFile::exists(storage.path(file.name)));
            EXPECT_TRUE(QFile::exists(storage.path(file.name) + ".oldkey")) << file.name.toStdString();
        }
        REGISTRO registro(&storage);
        registro.Load();
        EXPECT_FALSE(registro.data.Sincronizado);
        EXPECT_FALSE(registro.data.Usuario);

        // From then on this key is the device's: the next start sets nothing aside.
        registro.data.Sincronizado = true;
        registro.Save();
        EXPECT_FALSE(storage.setAsideIfKeyChanged(sealedFiles()));
        EXPECT_TRUE(QFile::exists(storage.path(QLatin1String(REGISTRO::fileName))));
    }
}

} // namespace

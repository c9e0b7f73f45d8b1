/*
 * Gives desktop tests a database fixture with a temporary home folder, a settings file path inside
 * it and a main window built on demand. A derived fixture calls beginDesk(), registers the window
 * classes it needs and then calls makeMain(), which refreshes the menu against that state.
 * TearDown() takes it all apart again and restores the previous home.
 */
#pragma once

#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "platform/AppPaths.h"
#include "tests/common/WindowDbFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace tolvex::test {

// The desktops on a real account set, under a main window whose menu they
// mirror, with a home folder holding the shipped pictures and a settings
// file of their own.
class DesktopDb : public WindowDb
{
protected:
    // The settings file is only named here, not created, so settingsText() is empty until
    // something writes it.
    void beginDesk()
    {
        beginTest(QStringLiteral("01"));
        m_oldHome = AppPaths::home();
        AppPaths::setHome(m_home.path());
        copyShippedPictures();
        session().strConfigFile = m_home.filePath(QStringLiteral("ConfigServer.ini"));
    }
    // The main window goes first, while its registered classes and home folder are still in place;
    // the base fixture ends last.
    void TearDown() override
    {
        m_main.reset();
        for (const QString &cls : std::as_const(m_registered))
            WindowRegistry::instance().unregisterWindow(cls);
        m_registered.clear();
        AppPaths::setHome(m_oldHome);
        WindowDb::TearDown();
    }

    void copyShippedPictures()
    {
        const QString from = QStringLiteral(TOLVEX_SHIPPED_DIR "/Image");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = m_home.filePath(QStringLiteral("Image/") + QDir(from).relativeFilePath(file));
            // QFile::copy creates no folders, so the target's folder must exist before the copy.
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(file, to);
        }
    }

    // Replaces the whole file, so the text must hold every section the test needs.
    void writeSetting(const QString &text)
    {
        QFile f(session().strConfigFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QString settingsText() const
    {
        QFile f(session().strConfigFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // A plain window standing for a class; counts its instances.
    void registerPlain(const QString &cls)
    {
        // Remembered so that TearDown() can remove the factory, which captures this fixture and
        // must not outlive it.
        m_registered << cls;
        WindowRegistry::instance().registerWindow(cls, [this, cls](QWidget *owner) -> QWidget * {
            ++created[cls];
            auto *w = new QWidget(owner);
            w->setWindowTitle(cls);
            return w;
        });
    }
    void registerReal(const QString &cls, WindowFactory factory)
    {
        m_registered << cls;
        WindowRegistry::instance().registerWindow(cls, std::move(factory));
    }

    // The reference is good until the next makeMain() or TearDown(), either of which destroys the
    // window.
    TfrmMain &makeMain()
    {
        m_main = std::make_unique<TfrmMain>();
        m_main->refreshMenuAvailability();
        m_main->VersionPrc();
        return *m_main;
    }

    QString home(const QString &relative) const { return m_home.filePath(relative); }

    QHash<QString, int> created;
    std::unique_ptr<TfrmMain> m_main;

private:
    QTemporaryDir m_home;
    QString m_oldHome;
    QStringList m_registered;
};

} // namespace tolvex::test

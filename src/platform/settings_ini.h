#pragma once
#include "platform/services.h"

namespace platform {

// The real settings store: one INI file per application, $XDG_CONFIG_HOME/<app>/<app>.ini
// (~/.config when the variable is unset). Every get looks at the file on disk and every set
// writes it, so two windows or two programs never see stale values; the last file parsed is
// reused while its size, times and inode are those it had when read (and it had settled).
class IniSettingsStore : public SettingsStore {
public:
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue = QString()) override;
    void set(const QString& app, const QString& section, const QString& key,
             const QString& value) override;

    static QString configHome();
    static QString fileFor(const QString& app);
};

} // namespace platform

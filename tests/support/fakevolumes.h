#pragma once
// A volume provider with the volumes a test gives it, installed for its own lifetime.
//
//     testing_support::FakeVolumes unidades;           // installed until it goes away
//     unidades.add("DISCO", pastaDoTeste);             // an ordinary volume
//     unidades.add("/", "/", true);                    // the system volume
//     unidades.current = pastaDoTeste;                 // where the selector starts

#include "platform/volumes.h"

namespace testing_support {

class FakeVolumes : public platform::VolumeProvider {
public:
    FakeVolumes() { platform::install(this); }
    ~FakeVolumes() override { platform::install(static_cast<platform::VolumeProvider*>(nullptr)); }
    FakeVolumes(const FakeVolumes&) = delete;
    FakeVolumes& operator=(const FakeVolumes&) = delete;

    QList<platform::Volume> volumes() override {
        ++asked;
        return list;
    }
    QString currentRoot() override { return current; }

    void add(const QString& name, const QString& rootPath, bool system = false) {
        list << platform::Volume{name, rootPath, system};
    }

    QList<platform::Volume> list;
    QString current;
    int asked = 0;
};

} // namespace testing_support

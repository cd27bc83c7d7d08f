/*
 * Gives each test process, and each test inside it, folders of its own, and points the environment
 * at them. At startup, prepararProcessoDeTeste sets the C locale and calls isolarProcessoDeTeste.
 * That function makes or reuses one temporary folder per run, sets HOME, the XDG folders and
 * TMPDIR under it, and aims QSettings there. Each TestEnvironment then builds bin, config and
 * scratch folders under its own temporary root and installs its platform fakes. It points
 * XDG_CONFIG_HOME at its config folder. Its destructor undoes all of this in reverse and removes
 * the root with removerPasta, which walks names as raw bytes.
 */
#include "environment.h"

#include "platform/locale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace testing_support {
namespace {

// Empties the open folder `pasta` (and closes it); true when all of it went.
bool esvaziar(int pasta) {
    // On failure the descriptor is still this function's to close; on success closedir closes it.
    DIR* d = ::fdopendir(pasta);
    if (!d) {
        ::close(pasta);
        return false;
    }
    bool tudo = true;
    while (const dirent* e = ::readdir(d)) {
        const char* nome = e->d_name;
        if (std::strcmp(nome, ".") == 0 || std::strcmp(nome, "..") == 0)
            continue;
        struct stat st;
        // Links are not followed, so a link to a folder is unlinked as a link and the folder it
        // names is left alone.
        if (::fstatat(::dirfd(d), nome, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            tudo = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            ::fchmodat(::dirfd(d), nome, S_IRWXU, 0);
            const int sub =
                ::openat(::dirfd(d), nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A failed entry only clears tudo; the loop goes on with the rest, so as much as
            // possible is removed.
            if (sub < 0 || !esvaziar(sub))
                tudo = false;
            if (::unlinkat(::dirfd(d), nome, AT_REMOVEDIR) != 0)
                tudo = false;
        } else if (::unlinkat(::dirfd(d), nome, 0) != 0) {
            tudo = false;
        }
    }
    ::closedir(d);
    return tudo;
}

} // namespace

bool removerPasta(const QByteArray& caminho) {
    struct stat st;
    // A path that does not exist counts as removed.
    if (::lstat(caminho.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(caminho.constData()) == 0;
    ::chmod(caminho.constData(), S_IRWXU);
    const int pasta = ::open(caminho.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool conteudo = pasta >= 0 && esvaziar(pasta);
    // rmdir is tried even when emptying failed; the result is true only when both worked.
    return ::rmdir(caminho.constData()) == 0 && conteudo;
}

QString TestEnvironment::builtProgramFolder() {
    return QStringLiteral(PANDORIM_BIN_DIR);
}

bool TestEnvironment::copyFreshDataFile(const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(QStringLiteral(PANDORIM_FRESH_DB), to))
        return false;
    // Owner read and write only, so the test can write the copy whatever mode the built file has.
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

TestEnvironment::TestEnvironment(bool withDataFile) {
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("config"));
    QDir(root.path()).mkpath(QStringLiteral("scratch"));
    folder.folder = root.path() + QStringLiteral("/bin");
    if (withDataFile)
        copyFreshDataFile(dataFile());
    QFile::copy(builtProgramFolder() + QStringLiteral("/fundo.gif"),
                folder.folder + QStringLiteral("/fundo.gif"));

    // Whether the variable was set is kept apart from its value, so the destructor can tell unset
    // from empty and restore either exactly.
    hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());

    platform::install(&settings);
    platform::install(&launcher);
    platform::install(&clock);
    platform::install(&folder);
    // The hook runs with true once the fakes are installed, and again with false in the destructor
    // before they are removed.
    if (janelas)
        janelas(*this, true);
}

TestEnvironment::~TestEnvironment() {
    if (janelas)
        janelas(*this, false);
    // The casts choose each interface's install overload, so every fake is uninstalled.
    platform::install(static_cast<platform::SettingsStore*>(nullptr));
    platform::install(static_cast<platform::Launcher*>(nullptr));
    platform::install(static_cast<platform::Clock*>(nullptr));
    platform::install(static_cast<platform::ProgramFolder*>(nullptr));
    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", oldConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // QTemporaryDir removes by names read as UTF-8: a test's file named in Latin-1 would stay.
    removerPasta(QFile::encodeName(root.path()));
}

QString TestEnvironment::dataFile() const {
    return folder.folder + QStringLiteral("/dados.mdb");
}

QString TestEnvironment::configHome() const {
    return root.path() + QStringLiteral("/config");
}

QString TestEnvironment::scratch(const QString& name) const {
    return root.path() + QStringLiteral("/scratch/") + name;
}

} // namespace testing_support

namespace {

// Names the folder of the program's run to the programs it starts.
constexpr char kPastaDaExecucao[] = "PANDORIM_TESTE_PASTA";

// The folder of the program's run, removed at its end (after the application object and the
// other statics made later are gone), by the process that made it only.
class PastaDaExecucao {
public:
    explicit PastaDaExecucao(QByteArray caminho) : caminho(std::move(caminho)) {}
    ~PastaDaExecucao() {
        // dono is recorded when the object is made. A forked child that exits runs this destructor
        // too, but its pid differs, so it leaves the folder in place.
        if (::getpid() == dono && !testing_support::removerPasta(caminho))
            std::fprintf(stderr, "a pasta do teste %s não pôde ser removida\n",
                         caminho.constData());
    }
    PastaDaExecucao(const PastaDaExecucao&) = delete;
    PastaDaExecucao& operator=(const PastaDaExecucao&) = delete;

private:
    QByteArray caminho;
    pid_t dono = ::getpid();
};

QByteArray criarPasta(const QByteArray& caminho) {
    if (::mkdir(caminho.constData(), S_IRWXU) != 0 && errno != EEXIST)
        qFatal("a pasta do teste %s não pôde ser criada: %s", caminho.constData(),
               std::strerror(errno));
    return caminho;
}

void isolarProcessoDeTeste() {
    QByteArray pasta = qgetenv(kPastaDaExecucao);
    struct stat st;
    // A folder already named in the environment is reused, so programs a test starts share the
    // parent's folders instead of making their own.
    if (pasta.isEmpty() || ::stat(pasta.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        // The system's temporary folder, as the toolkit reads it.
        QByteArray sistema = qgetenv("TMPDIR");
        if (!sistema.startsWith('/'))
            sistema = "/tmp";
        // Trailing slashes are trimmed before the template is built, e.g. "/var/tmp//" becomes
        // "/var/tmp"; a lone "/" is kept.
        while (sistema.size() > 1 && sistema.endsWith('/'))
            sistema.chop(1);
        QByteArray modelo =
            sistema + "/pandorim-teste-" + program_invocation_short_name + "-XXXXXX";
        if (!::mkdtemp(modelo.data()))
            qFatal("a pasta do teste não pôde ser criada em %s: %s", sistema.constData(),
                   std::strerror(errno));
        pasta = modelo;
        static PastaDaExecucao removida(pasta);
        const QByteArray casa = criarPasta(pasta + "/casa");
        criarPasta(casa + "/.local");
        const struct {
            const char* nome;
            QByteArray caminho;
        } variaveis[] = {
            {"HOME", casa},
            {"XDG_CONFIG_HOME", criarPasta(casa + "/.config")},
            {"XDG_DATA_HOME", criarPasta(casa + "/.local/share")},
            {"XDG_STATE_HOME", criarPasta(casa + "/.local/state")},
            {"XDG_CACHE_HOME", criarPasta(casa + "/.cache")},
            {"XDG_RUNTIME_DIR", criarPasta(pasta + "/execucao")},
            {"TMPDIR", criarPasta(pasta + "/tmp")},
            {"SQLITE_TMPDIR", pasta + "/tmp"},
            {kPastaDaExecucao, pasta},
        };
        for (const auto& v : variaveis)
            qputenv(v.nome, v.caminho);
    }
    // The toolkit reads its settings' folder once, when it first needs it: never a test's
    // configuration folder, which goes with the test.
    const QString configuracao = QFile::decodeName(pasta + "/casa/.config");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configuracao);
}

} // namespace

void prepararProcessoDeTeste() {
    // The environment variables reach the programs this process starts; setlocale sets the locale
    // of this process.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    std::setlocale(LC_ALL, "C");
    isolarProcessoDeTeste();
}

int pandorimCoreTestMain(int argc, char** argv, QObject* test) {
    prepararProcessoDeTeste();
    // The application is made only after isolation, so it reads the environment set above.
    QCoreApplication app(argc, argv);
    platform::useBrazilianLocale(app);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(test, argc, argv);
}

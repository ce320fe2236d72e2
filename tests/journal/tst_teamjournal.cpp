// The team's journal on PostgreSQL: installers on their own computers write
// into units, each with a local journal, and share the records through one
// server that may be away. Against the test command's private server
// (QUILLARY_TEST_PG) and, for a server that goes away or asks a password,
// one this test starts itself.
#include "SimProcess.h"
#include "config/ConfigFile.h"
#include "config/RegisterStore.h"
#include "journal/Journal.h"
#include "journal/TeamJournal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString PgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// "host=127.0.0.1 port=NNNN user=quillary dbname=postgres" as the test
// command exports it.
QString sharedServerPort() {
    static const QRegularExpression port(QStringLiteral("\\bport=(\\d+)"));
    return port.match(qEnvironmentVariable("QUILLARY_TEST_PG")).captured(1);
}

QString url(const QString& port, const QString& database,
            const QString& user = QStringLiteral("quillary")) {
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user, port, database);
}

// One statement as the superuser on the server at port; the first row's
// first value, or the error prefixed with "error: ".
QString sql(const QString& port, const QString& database, const QString& statement) {
    static int connections = 0;
    const QString name = QStringLiteral("admin-%1").arg(++connections);
    QString answer;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port.toInt());
        db.setUserName(QStringLiteral("quillary"));
        db.setDatabaseName(database);
        if (!db.open()) {
            answer = "error: " + db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(statement))
                answer = "error: " + query.lastError().databaseText();
            else if (query.next())
                answer = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return answer;
}

// A database of its own on the server for each test.
QString freshDatabase(const QString& port) {
    static int count = 0;
    const QString name = QStringLiteral("team_%1_%2").arg(::getpid()).arg(++count);
    const QString error = sql(port, QStringLiteral("postgres"), "CREATE DATABASE " + name);
    return error.isEmpty() ? name : QString();
}

// A PostgreSQL server of the test's own, on a free port of 127.0.0.1, run
// as the postgres user (the server refuses root). Its first pg_hba.conf line
// asks the role anna for her password.
class PrivateServer {
public:
    ~PrivateServer() { stop(); }
    bool start() {
        if (port_.isEmpty()) {
            if (!dir_.isValid() || ::chown(QFile::encodeName(dir_.path()).constData(),
                                           ::getpwnam("postgres")->pw_uid, 0) != 0)
                return false;
            FreePort probe;
            port_ = QString::number(probe.port);
            if (!asPostgres({PgBin + "initdb", "-D", data(), "-A", "trust", "-U", "quillary"}))
                return false;
            QFile hba(data() + "/pg_hba.conf");
            if (!hba.open(QIODevice::ReadOnly))
                return false;
            const QByteArray rest = hba.readAll();
            hba.close();
            if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                hba.write("host all anna 127.0.0.1/32 scram-sha-256\n" + rest) < 0)
                return false;
            hba.close();
        }
        return asPostgres({PgBin + "pg_ctl", "-D", data(), "-l", dir_.path() + "/log", "-w", "-o",
                           "-k " + dir_.path() + " -c listen_addresses=127.0.0.1 -p " + port_,
                           "start"});
    }
    void stop() {
        if (!port_.isEmpty())
            asPostgres({PgBin + "pg_ctl", "-D", data(), "-m", "fast", "stop"});
    }
    QString port() const { return port_; }

private:
    // A free port: bound, read, let go.
    struct FreePort {
        int port = 0;
        FreePort() {
            QProcess python;
            python.start("python3", {"-c", "import socket; s = socket.socket(); "
                                           "s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])"});
            python.waitForFinished(10000);
            port = python.readAllStandardOutput().trimmed().toInt();
        }
    };
    QString data() const { return dir_.path() + "/data"; }
    bool asPostgres(const QStringList& command) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("runuser", QStringList{"-u", "postgres", "--"} + command);
        const bool done = process.waitForFinished(60000) && process.exitCode() == 0;
        if (!done)
            qWarning("%s", process.readAll().constData());
        return done;
    }
    QTemporaryDir dir_;
    QString port_;
};

// A host that takes the connection and never answers.
class SilentServer {
public:
    SilentServer() {
        process_.start("python3", {"-u", "-c",
                                   "import socket, sys\n"
                                   "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(16)\n"
                                   "print(s.getsockname()[1])\n"
                                   "kept = []\n"
                                   "while True:\n"
                                   "    kept.append(s.accept()); print('accepted')\n"});
        process_.waitForReadyRead(10000);
        port_ = QString::fromLatin1(process_.readLine().trimmed());
    }
    ~SilentServer() {
        process_.kill();
        process_.waitForFinished();
    }
    QString port() const { return port_; }
    int accepted() { return int(process_.readAllStandardOutput().count("accepted")); }

private:
    QProcess process_;
    QString port_;
};

// An installer's computer: a home folder with its settings, local journal
// and ~/.pgpass.
struct Installer {
    QTemporaryDir home;
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QUILLARY_LINK_DEVICE");
        env.remove("PGHOST");
        env.remove("PGPORT");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
        env.insert("PGPASSFILE", home.path() + "/.pgpass");
        return env;
    }
    void setPgpass(const QByteArray& line) const {
        QFile file(home.path() + "/.pgpass");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(line + "\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QProcess* start(const QStringList& arguments) const {
        auto* process = new QProcess;
        process->setProcessEnvironment(environment());
        process->start(QStringLiteral(QUILLARY_CLI), arguments);
        return process;
    }
    struct Run {
        int status = -1;
        QString out, err;
        qint64 ms = 0;
    };
    static Run finish(QProcess* process, const QElapsedTimer& timer) {
        Run run;
        if (process->waitForFinished(60000))
            run.status = process->exitCode();
        run.ms = timer.elapsed();
        run.out = QString::fromLocal8Bit(process->readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process->readAllStandardError());
        delete process;
        return run;
    }
    Run cli(const QStringList& arguments) const {
        QElapsedTimer timer;
        timer.start();
        return finish(start(arguments), timer);
    }
    QJsonArray history() const {
        return QJsonDocument::fromJson(cli({"history", "--json"}).out.toUtf8()).array();
    }
};

QStringList idsOf(const QJsonArray& records) {
    QStringList ids;
    for (const QJsonValue& record : records)
        ids << record["id"].toString();
    ids.sort();
    return ids;
}

} // namespace

class TestTeamJournal : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString config_;
    QString shared_; // the test command's server: its port

    // The test command's server; its tests fail in CI without it.
    bool haveServer() {
        shared_ = sharedServerPort();
        if (!shared_.isEmpty() && QSqlDatabase::drivers().contains(QStringLiteral("QPSQL")))
            return true;
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            qFatal("QUILLARY_TEST_PG names no PostgreSQL server (or QPSQL is missing); "
                   "scripts/run-tests.sh starts one");
        return false;
    }

private slots:
    void initTestCase() {
        RegisterStore store;
        for (int reg = 1; reg <= 80; ++reg)
            store.setText(reg, "team register " + QByteArray::number(reg));
        config_ = dir_.filePath("Team.QRB");
        QVERIFY(saveConfigFile(config_, store));
    }

    // Checked without the network: what an address may be, and TLS
    // everywhere but on a literal loopback address.
    void addresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("expected"); // in the options, or in the refusal
        const QString system = "sslmode=verify-full;sslrootcert='" + TeamJournal::systemCaFile();
        QTest::newRow("server") << "postgresql://installer@db.example.com/quillary"
                                << "" << system;
        QTest::newRow("port, own CA") << "postgresql://installer@db.example.com:6543/quillary"
                                      << "/etc/quillary/ca.pem"
                                      << "sslmode=verify-full;sslrootcert='/etc/quillary/ca.pem'";
        QTest::newRow("loopback") << "postgresql://installer@127.0.0.1:5433/q"
                                  << ""
                                  << "sslmode=disable";
        QTest::newRow("loopback 127/8") << "postgresql://i@127.10.0.1/q"
                                        << ""
                                        << "sslmode=disable";
        QTest::newRow("loopback v6") << "postgres://i@[::1]:5432/q"
                                     << ""
                                     << "sslmode=disable";
        QTest::newRow("localhost is a name") << "postgresql://i@localhost/q"
                                             << "" << system;
        QTest::newRow("127 name") << "postgresql://i@127.0.0.1.example.com/q"
                                  << "" << system;
        QTest::newRow("password") << "postgresql://installer:secret@db.example.com/quillary"
                                  << ""
                                  << "\"postgresql://installer@db.example.com/quillary\" holds a "
                                     "password";
        QTest::newRow("not postgresql") << "https://db.example.com/quillary"
                                        << ""
                                        << "is not an address";
        QTest::newRow("no host") << "db.example.com"
                                 << ""
                                 << "is not an address";
    }
    void addresses() {
        QFETCH(QString, address);
        QFETCH(QString, caFile);
        QFETCH(QString, expected);
        QString error;
        const auto team = TeamJournal::create(address, caFile, &error);
        const QString options = team ? team->connectOptions() : error;
        QVERIFY2(options.contains(expected), qPrintable(options));
        if (team) {
            QVERIFY(options.contains("connect_timeout=5"));
            QVERIFY(options.contains("options='-c statement_timeout=5000'"));
        }
    }

    // Without History/Database not one connection is tried, even with
    // libpq's own variables pointing at a server.
    void noTeamDatabaseTouchesNoNetwork() {
        SilentServer silent;
        Installer installer;
        QProcessEnvironment env = installer.environment();
        QVERIFY(!silent.port().isEmpty());
        SimProcess sim;
        QVERIFY(sim.start());
        for (const QStringList& arguments :
             {QStringList{"--port", sim.linkPath(), "write", config_}, {"history"}}) {
            QProcess cli;
            env.insert("PGHOST", "127.0.0.1");
            env.insert("PGPORT", silent.port());
            cli.setProcessEnvironment(env);
            cli.start(QStringLiteral(QUILLARY_CLI), arguments);
            QVERIFY(cli.waitForFinished(60000));
            QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        }
        QCOMPARE(installer.cli({"history", "sync"}).status, 2);
        QTest::qWait(200);
        QCOMPARE(silent.accepted(), 0);
    }

    // Two installers write at the same time into two units; after each
    // syncs, both see both records, once each, alike in every field, and
    // audit in one home knows the other's write into its unit.
    void twoInstallersShareTheirRecords() {
        if (!haveServer())
            QSKIP("no PostgreSQL server for the tests (scripts/run-tests.sh starts one)");
        const QString database = freshDatabase(shared_);
        QVERIFY(!database.isEmpty());
        const QString team = url(shared_, database);
        Installer a, b;
        SimProcess simA, simB;
        QVERIFY(simA.start());
        QVERIFY(simB.start());
        QElapsedTimer timer;
        timer.start();
        QProcess* writeA =
            a.start({"--journal", team, "--port", simA.linkPath(), "write", config_});
        QProcess* writeB =
            b.start({"--journal", team, "--port", simB.linkPath(), "write", config_});
        const Installer::Run ranA = Installer::finish(writeA, timer);
        const Installer::Run ranB = Installer::finish(writeB, timer);
        QVERIFY2(ranA.status == 0, qPrintable(ranA.err));
        QVERIFY2(ranB.status == 0, qPrintable(ranB.err));

        for (const Installer* installer : {&a, &b}) {
            const Installer::Run sync = installer->cli({"--journal", team, "history", "sync"});
            QVERIFY2(sync.status == 0, qPrintable(sync.err));
        }
        const Installer::Run again = a.cli({"--journal", team, "history", "sync"});
        QCOMPARE(again.out.trimmed(), QString("Sent 0 records, received 0."));
        const QJsonArray seenA = a.history(), seenB = b.history();
        QCOMPARE(seenA.size(), 2);
        QCOMPARE(idsOf(seenA), idsOf(seenB));
        QCOMPARE(sql(shared_, database, "SELECT count(*) FROM records"), QString("2"));
        for (const QJsonValue& record : seenA) {
            for (const QJsonValue& other : seenB) {
                if (other["id"] != record["id"])
                    continue;
                QJsonObject mine = record.toObject(), theirs = other.toObject();
                QVERIFY(mine["shared"].toBool() && theirs["shared"].toBool());
                QCOMPARE(theirs, mine);
            }
        }
        // --mine: both homes are this computer; another host's are left out.
        QCOMPARE(a.cli({"history", "--mine"}).out.count('\n'), 2);

        const Installer::Run audit = b.cli({"--journal", team, "--port", simA.linkPath(), "audit"});
        QVERIFY2(audit.status == 0, qPrintable(audit.err));
    }

    // A team's long history reaches a new installer in one sync: more
    // records than go in one batch, each with the image it names.
    void newInstallerGetsTheWholeHistory() {
        if (!haveServer())
            QSKIP("no PostgreSQL server for the tests (scripts/run-tests.sh starts one)");
        const QString database = freshDatabase(shared_);
        QVERIFY(!database.isEmpty());
        const QString team = url(shared_, database);
        const QString journalPath = "/.local/share/quillary/journal.sqlite";
        Installer a, b;
        constexpr int Count = 450;
        QString error;
        {
            const std::unique_ptr<Journal> journal =
                Journal::open(a.home.path() + journalPath, &error);
            QVERIFY2(journal, qPrintable(error));
            for (int i = 0; i < Count; ++i) {
                JournalRecord record = newJournalRecord("write");
                record.unit.serial = "A1";
                record.configSha256 = journal->addImage(QByteArray(22272, char(i % 7)), &error);
                QVERIFY2(journal->begin(record, &error), qPrintable(error));
                record.result = "ok";
                record.finished = record.started.addSecs(1);
                QVERIFY2(journal->complete(record, &error), qPrintable(error));
            }
        }
        const Installer::Run sent = a.cli({"--journal", team, "history", "sync"});
        QCOMPARE(sent.out.trimmed(), QString("Sent %1 records, received 0.").arg(Count));
        const Installer::Run received = b.cli({"--journal", team, "history", "sync"});
        QVERIFY2(received.status == 0, qPrintable(received.err));
        QCOMPARE(received.out.trimmed(), QString("Sent 0 records, received %1.").arg(Count));
        const std::unique_ptr<Journal> journal = Journal::open(b.home.path() + journalPath, &error);
        QVERIFY2(journal, qPrintable(error));
        QCOMPARE(journal->ids().size(), Count);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(journal->image(sha256Hex(QByteArray(22272, char(i)))).size(), 22272);
    }

    // A name server that takes the question and never answers: the team
    // database's host name is given up within 5 s (the resolver alone would
    // wait 30), and the sync says why. Run in a mount namespace of its own
    // whose /etc/resolv.conf names a silent name server on loopback.
    void nameServerThatNeverAnswers() {
        if (::geteuid() != 0)
            QSKIP("needs root for a mount namespace (the test command runs as root)");
        const int silent = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const auto closeSilent = qScopeGuard([silent] { ::close(silent); });
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        address.sin_addr.s_addr = htonl(0x7f000009); // 127.0.0.9
        QVERIFY(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        Installer installer;
        const QString resolver = installer.home.filePath("resolv.conf");
        QFile file(resolver);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("nameserver 127.0.0.9\noptions timeout:30 attempts:1\n");
        file.close();
        QElapsedTimer timer;
        timer.start();
        auto* sync = new QProcess;
        sync->setProcessEnvironment(installer.environment());
        sync->start("unshare",
                    {"-m", "sh", "-c", "mount --bind \"$0\" /etc/resolv.conf && exec \"$@\"",
                     resolver, QUILLARY_CLI, "--journal",
                     "postgresql://anna@team.example.net/quillary", "history", "sync"});
        const Installer::Run run = Installer::finish(sync, timer);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("team.example.net was not looked up within 5 s"),
                 qPrintable(run.err));
        QVERIFY2(run.ms < 8000, qPrintable(QString::number(run.ms)));
    }

    // A server that went away, one that takes the connection and never
    // answers, a wrong password: the write goes on with the local journal
    // within 5 s of its own work, the notice names the server and the cause,
    // and once the server can be used one sync sends the waiting record once.
    void serverThatCannotBeUsed_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("cause");
        QTest::newRow("stopped") << "stopped"
                                 << "Connection refused";
        QTest::newRow("never answers") << "silent"
                                       << "timeout expired";
        QTest::newRow("wrong password") << "password"
                                        << "password authentication failed";
    }
    void serverThatCannotBeUsed() {
        QFETCH(QString, trouble);
        QFETCH(QString, cause);
        if (!haveServer())
            QSKIP("no PostgreSQL server for the tests (scripts/run-tests.sh starts one)");
        if (::geteuid() != 0 && qEnvironmentVariable("CI") != QLatin1String("true"))
            QSKIP("a server of the test's own runs as the postgres user: run as root");
        Installer installer;
        SimProcess sim;
        QVERIFY(sim.start());
        const QStringList write = {"--port", sim.linkPath(), "write", config_};
        const Installer::Run alone = installer.cli(write);
        QVERIFY2(alone.status == 0, qPrintable(alone.err));

        std::unique_ptr<PrivateServer> own;
        std::unique_ptr<SilentServer> silent;
        QString team, teamBack;
        if (trouble == "silent") {
            silent = std::make_unique<SilentServer>();
            team = url(silent->port(), "quillary");
            const QString database = freshDatabase(shared_);
            QVERIFY(!database.isEmpty());
            teamBack = url(shared_, database);
        } else {
            own = std::make_unique<PrivateServer>();
            QVERIFY(own->start());
            if (trouble == "stopped") {
                team = teamBack = url(own->port(), "postgres");
                own->stop();
            } else {
                QCOMPARE(
                    sql(own->port(), "postgres", "CREATE ROLE anna LOGIN PASSWORD 'right-one'"),
                    QString());
                QCOMPARE(sql(own->port(), "postgres", "CREATE DATABASE annas OWNER anna"),
                         QString());
                team = teamBack = url(own->port(), "annas", "anna");
                installer.setPgpass("127.0.0.1:" + own->port().toLatin1() + ":annas:anna:wrong");
            }
        }
        const Installer::Run shared = installer.cli(QStringList{"--journal", team} + write);
        QVERIFY2(shared.status == 0, qPrintable(shared.err));
        QVERIFY2(shared.err.contains("The team database " + team) && shared.err.contains(cause),
                 qPrintable(shared.err));
        QVERIFY2(shared.err.contains("2 records not yet shared"), qPrintable(shared.err));
        // The first write's record waits too: it was made before the team's.
        QVERIFY2(shared.ms < alone.ms + 5600, qPrintable(QString::number(shared.ms)));
        QCOMPARE(installer.history().size(), 2);

        if (trouble == "stopped")
            QVERIFY(own->start());
        if (trouble == "password")
            installer.setPgpass("127.0.0.1:" + own->port().toLatin1() + ":annas:anna:right-one");
        Installer::Run sync = installer.cli({"--journal", teamBack, "history", "sync"});
        QVERIFY2(sync.status == 0, qPrintable(sync.err));
        QCOMPARE(sync.out.trimmed(), QString("Sent 2 records, received 0."));
        sync = installer.cli({"--journal", teamBack, "history", "sync"});
        QCOMPARE(sync.out.trimmed(), QString("Sent 0 records, received 0."));
        QCOMPARE(sync.status, 0);
        for (const QJsonValue& record : installer.history())
            QVERIFY(record["shared"].toBool());
    }

    // docs/journal-postgresql.sql makes the tables the program makes, and a
    // role that adds and reads records but never changes or deletes one; a
    // role that may not make the tables is told which script makes them.
    void installerRoleMayOnlyAddAndRead() {
        if (!haveServer())
            QSKIP("no PostgreSQL server for the tests (scripts/run-tests.sh starts one)");
        const QString scripted = freshDatabase(shared_), made = freshDatabase(shared_),
                      empty = freshDatabase(shared_);
        QVERIFY(!scripted.isEmpty() && !made.isEmpty() && !empty.isEmpty());
        auto psql = [&](const QString& user, const QString& database, const QStringList& more) {
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start("psql",
                          QStringList{"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p",
                                      shared_, "-U", user, "-d", database} +
                              more);
            process.waitForFinished(30000);
            return std::make_pair(process.exitCode(), QString::fromLocal8Bit(process.readAll()));
        };
        const auto script = psql("quillary", scripted, {"-f", SCRIPT});
        QVERIFY2(script.first == 0, qPrintable(script.second));
        const QString installer = QStringLiteral("installer_%1").arg(::getpid());
        QCOMPARE(sql(shared_, "postgres",
                     "CREATE ROLE " + installer + " LOGIN IN ROLE quillary_installer"),
                 QString());

        QTemporaryDir home;
        QString error;
        const auto local = Journal::open(home.filePath("journal.sqlite"), &error);
        QVERIFY2(local, qPrintable(error));
        JournalRecord record = newJournalRecord("write");
        record.configSha256 = local->addImage(QByteArray(22272, 'x'), &error);
        record.finished = QDateTime::currentDateTimeUtc();
        record.result = "ok";
        QVERIFY(local->begin(record, &error));
        const auto team = TeamJournal::create(url(shared_, scripted, installer), {}, &error);
        QVERIFY(team);
        const TeamSyncResult sent = team->sync(*local);
        QVERIFY2(sent.error.isEmpty(), qPrintable(sent.error));
        QCOMPARE(sent.sent, 1);
        // Sent again (as after a crash between the server's commit and the
        // local mark): still one record on the server.
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
            raw.setDatabaseName(home.filePath("journal.sqlite"));
            QVERIFY(raw.open());
            QVERIFY(QSqlQuery(raw).exec("UPDATE records SET shared = NULL"));
        }
        QSqlDatabase::removeDatabase("raw");
        QCOMPARE(team->sync(*local).error, QString());
        QCOMPARE(sql(shared_, scripted, "SELECT count(*) FROM records"), QString("1"));

        const QString id = "-c", where = " WHERE id = '" + record.id + "'";
        QVERIFY(psql(installer, scripted, {id, "SELECT count(*) FROM records"}).first == 0);
        for (const QString& change :
             {"UPDATE records SET result = 'failed'" + where, "DELETE FROM records" + where,
              QString("DELETE FROM images"), QString("UPDATE schema_version SET version = 9")}) {
            const auto refused = psql(installer, scripted, {id, change});
            QVERIFY2(refused.first != 0 && refused.second.contains("permission denied"),
                     qPrintable(change + ": " + refused.second));
        }

        // The program's own tables are the script's.
        const auto made1 = TeamJournal::create(url(shared_, made), {}, &error)->sync(*local, false);
        QVERIFY2(made1.error.isEmpty(), qPrintable(made1.error));
        const QString columns = "SELECT string_agg(table_name || '.' || column_name || ' ' || "
                                "data_type || ' ' || is_nullable, ',' ORDER BY table_name, "
                                "ordinal_position) FROM information_schema.columns WHERE "
                                "table_schema = 'public'";
        QCOMPARE(sql(shared_, made, columns), sql(shared_, scripted, columns));
        QCOMPARE(sql(shared_, made, "SELECT version FROM schema_version"),
                 QString::number(Journal::CurrentSchemaVersion));

        const TeamSyncResult refused =
            TeamJournal::create(url(shared_, empty, installer), {}, &error)->sync(*local);
        QVERIFY2(refused.error.contains("journal-postgresql.sql"), qPrintable(refused.error));
        QCOMPARE(refused.waiting, 0); // what went out before stays sent
        QCOMPARE(sql(shared_, "postgres", "DROP ROLE " + installer), QString());
    }
};

QTEST_GUILESS_MAIN(TestTeamJournal)
#include "tst_teamjournal.moc"

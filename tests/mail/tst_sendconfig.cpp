// The Send dialog and its command end to end: the archive beside the
// configuration, the message as it arrives at loopback SMTP servers (parsed
// with Python's email package by tests/mail/smtp_server.py), the server's
// refusals, a silent server, and the failures before anything is sent.
#include "FakeMailTransport.h"
#include "TestSupport.h"
#include "app/QuillaryDlg.h"
#include "config/Profile.h"
#include "mail/ConfigArchive.h"
#include "mail/SendConfig.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

constexpr int kSendWaitMs = 40000;

struct Server {
    QProcess process;
    QTemporaryDir received;
    int port = 0;
    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(port); }
};

// A configuration in a folder of its own, with a profile and a scripted user.
struct Fixture {
    QTemporaryDir dir;
    QString folder;
    CurrentConfig current;
    Profile profile;
    ScriptedUserInteraction ui;

    explicit Fixture(const QString& serverUrl = {}, const QString& user = {},
                     const QString& title = QStringLiteral("Plant1"))
        : profile(dir.filePath(QStringLiteral("quillary.ini"))) {
        folder = dir.filePath(QStringLiteral("Cfg"));
        QDir().mkpath(folder);
        current.g_configPath = folder + '/' + title + QStringLiteral(".QRB");
        current.g_configTitle = title;
        QByteArray image(22272, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = static_cast<char>(i * 7);
        writeFile(current.g_configPath, image);
        profile.setMailServer(serverUrl, QStringLiteral("quillary@example.com"), user);
    }
    QString archivePath() const { return folder + QStringLiteral("/plant1.zip"); }
};

QLineEdit* edit(QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}
QPushButton* button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Types the texts into the dialog, presses Send and waits for the outcome.
bool sendThroughDialog(CSendConfig& dialog, const QString& to, const QString& subject,
                       const QString& text = QStringLiteral("Configuration file is attached.")) {
    edit(dialog, "toLineEdit")->setText(to);
    edit(dialog, "subjectLineEdit")->setText(subject);
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("textPlainTextEdit"))->setPlainText(text);
    QSignalSpy finished(&dialog.command(), &SendConfigCommand::finished);
    button(dialog, "sendConfigurationButton")->click();
    return !finished.isEmpty() || finished.wait(kSendWaitMs);
}

// The messages a server received since the last call, oldest first.
QList<QJsonObject> takeReceived(Server& server) {
    QDir dir(server.received.path());
    QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QList<QJsonObject> messages;
    for (const QString& name : names) {
        messages.append(QJsonDocument::fromJson(readFile(dir.filePath(name))).object());
        dir.remove(name);
    }
    return messages;
}

QStringList strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

const QStringList kHeadersSent = {"Content-Type", "Date",    "From", "Message-ID",
                                  "Mime-Version", "Subject", "To"};

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

const QString kNotSent = QStringLiteral(
    "Configurationfile could not be sent using Email ! Please make sure that you have an Email "
    "program installed that supports MAPI.");

} // namespace

class TestSendConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void archivePath_data();
    void archivePath();
    void sendsConfigurationWithItsVoiceFiles();
    void authenticatedSend();
    void headerInjection_data();
    void headerInjection();
    void refusals_data();
    void refusals();
    void silentServerEndsWhileTheWindowLives();
    void slowServerEndsWithinTheWholeDeadline_data();
    void slowServerEndsWithinTheWholeDeadline();
    void plainOnlyToThisMachine_data();
    void plainOnlyToThisMachine();
    void trustedCertificateIsAccepted();
    void settingsFileIsPrivate();
    void refusesWithoutConfigurationFile();
    void zipFailureKeepsTheDialogOpen_data();
    void zipFailureKeepsTheDialogOpen();
    void mainWindowOpensTheDialogAndItsMailSettings();

private:
    void startServer(Server& server, const char* mode);

    QTemporaryDir home_;
    Server plain_, auth_, silent_, slow_, trickle_, smtps_;
};

void TestSendConfig::startServer(Server& server, const char* mode) {
    server.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.process.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(SMTP_SERVER_SCRIPT), QString::fromLatin1(mode), server.received.path()});
    QVERIFY2(server.process.waitForReadyRead(20000), mode);
    const QByteArray line = server.process.readLine().trimmed();
    QVERIFY2(line.startsWith("PORT "), line.constData());
    server.port = line.mid(5).toInt();
}

void TestSendConfig::initTestCase() {
    // The password comes from ~/.netrc; the test's own home holds one.
    qputenv("HOME", QFile::encodeName(home_.path()));
    writeFile(home_.filePath(QStringLiteral(".netrc")),
              "machine 127.0.0.1 login tester password s3cret\n"
              "machine 127.0.0.1 login intruder password guessed\n");
    startServer(plain_, "plain");
    startServer(auth_, "auth");
    startServer(silent_, "silent");
    startServer(slow_, "slow");
    startServer(trickle_, "trickle");
    startServer(smtps_, "smtps");
}

void TestSendConfig::cleanupTestCase() {
    for (Server* server : {&plain_, &auth_, &silent_, &slow_, &trickle_, &smtps_}) {
        server->process.kill();
        server->process.waitForFinished(5000);
    }
}

void TestSendConfig::archivePath_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("archive");
    QTest::newRow("extension replaced, folder kept") << "/home/u/Cfg/Test.Qrb"
                                                     << "/home/u/Cfg/test.zip";
    QTest::newRow("upper-case extension") << "/Units/Plant1.QRB"
                                          << "/Units/plant1.zip";
    QTest::newRow("no extension") << "/Units/Plant1"
                                  << "/Units/plant1.zip";
    QTest::newRow("another extension") << "/u/A.qrb.BAK"
                                       << "/u/a.qrb.bak.zip";
    QTest::newRow("a zip as configuration") << "/u/Old.zip"
                                            << "/u/old.zip.zip";
}

void TestSendConfig::archivePath() {
    QFETCH(QString, config);
    QFETCH(QString, archive);
    QCOMPARE(ConfigArchive::archivePathFor(config), archive);
}

void TestSendConfig::sendsConfigurationWithItsVoiceFiles() {
    Fixture fixture(plain_.url());
    // On disk in other spellings; a name for every other input is missing.
    const QList<QPair<QString, QString>> voiceFiles = {
        {"plant1_selectoutput.wav", "Plant1_SelectOutput.WAV"},
        {"Plant1_SelectOnOff.wav", "Plant1_SelectOnOff.WAV"},
        {"Plant1_H01.WAV", "Plant1_H01.WAV"},
        {"PLANT1_L01.wav", "Plant1_L01.WAV"},
        {"Plant1_L16.WAV", "Plant1_L16.WAV"},
    };
    for (const auto& [onDisk, stored] : voiceFiles)
        writeFile(fixture.folder + '/' + onDisk, "RIFF" + onDisk.toLatin1());
    writeFile(fixture.folder + QStringLiteral("/Other_H02.WAV"), "RIFF"); // not this title's

    CSendConfig dialog(fixture.current, fixture.ui, fixture.profile);
    dialog.show();
    const QString subject = QStringLiteral("Konfigurace č. 5 – Žluťoučký kůň úpěl ďábelské ódy");
    const QString text = QStringLiteral("Dobrý den,\nv příloze je konfigurace.\n\nS pozdravem");
    QVERIFY(sendThroughDialog(dialog, QStringLiteral("Ann <ann@example.org>; bob@example.org"),
                              subject, text));

    QCOMPARE(fixture.ui.messages.size(), 1);
    QCOMPARE(fixture.ui.messages.constFirst().text,
             QStringLiteral("Configurationfile has been sent !"));
    QCOMPARE(fixture.ui.messages.constFirst().icon, MessageIcon::Information);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());

    const QList<QJsonObject> received = takeReceived(plain_);
    QCOMPARE(received.size(), 1);
    const QJsonObject& mail = received.constFirst();
    QCOMPARE(strings(mail["rcpt_tos"]), (QStringList{"ann@example.org", "bob@example.org"}));
    QCOMPARE(mail["mail_from"].toString(), QStringLiteral("quillary@example.com"));
    QCOMPARE(mail["subject"].toString(), subject);
    QCOMPARE(mail["to"].toString(), QStringLiteral("Ann <ann@example.org>, bob@example.org"));
    QCOMPARE(mail["body"].toString().replace(QLatin1String("\r\n"), QLatin1String("\n")), text);
    QCOMPARE(sorted(strings(mail["header_names"])), kHeadersSent);

    const QJsonArray attachments = mail["attachments"].toArray();
    QCOMPARE(attachments.size(), 1);
    const QJsonObject attachment = attachments.at(0).toObject();
    QCOMPARE(attachment["filename"].toString(), QStringLiteral("Plant1.zip"));
    QVERIFY(QFileInfo::exists(fixture.archivePath()));
    QCOMPARE(readFile(attachment["path"].toString()), readFile(fixture.archivePath()));
    QStringList expectedNames{fixture.current.g_configPath.mid(1)};
    for (const auto& voiceFile : voiceFiles)
        expectedNames.append(voiceFile.second);
    QCOMPARE(strings(attachment["zip_names"]), expectedNames);
    // The configuration file is left as it was.
    QCOMPARE(QFileInfo(fixture.current.g_configPath).size(), 22272);
}

void TestSendConfig::authenticatedSend() {
    // A title beyond ASCII names the attachment too.
    Fixture fixture(auth_.url(), QStringLiteral("tester"), QStringLiteral("Závod"));
    CSendConfig dialog(fixture.current, fixture.ui, fixture.profile);
    QVERIFY(sendThroughDialog(dialog, QStringLiteral("ann@example.org"), QStringLiteral("Auth")));
    QCOMPARE(fixture.ui.messages.size(), 1);
    QVERIFY2(fixture.ui.messages.constFirst().icon == MessageIcon::Information,
             qPrintable(fixture.ui.messages.constFirst().text));
    const QList<QJsonObject> received = takeReceived(auth_);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.constFirst()["subject"].toString(), QStringLiteral("Auth"));
    const QJsonObject attachment = received.constFirst()["attachments"].toArray().at(0).toObject();
    QCOMPARE(attachment["filename"].toString(), QStringLiteral("Závod.zip"));
    QVERIFY(received.constFirst()["seven_bit"].toBool()); // encoded as the mail standards say
}

void TestSendConfig::headerInjection_data() {
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("arrivedSubject"); // null: refused, nothing sent

    QTest::newRow("CRLF in the subject") << "ann@example.org"
                                         << "Hello\r\nBcc: evil@example.org"
                                         << "Hello Bcc: evil@example.org";
    QTest::newRow("LF in a non-ASCII subject")
        << "ann@example.org" << QStringLiteral("Grüße\nX-Injected: yes\n\nbody")
        << QStringLiteral("Grüße X-Injected: yes body");
    QTest::newRow("encoded-word lookalike") << "ann@example.org"
                                            << "=?UTF-8?B?QmNjOiBldmls?="
                                            << "=?UTF-8?B?QmNjOiBldmls?=";
    QTest::newRow("CRLF in To") << "ann@example.org\r\nBcc: evil@example.org"
                                << "Hi" << QString();
    QTest::newRow("CR in To") << "ann@example.org\rCc: evil@example.org"
                              << "Hi" << QString();
}

void TestSendConfig::headerInjection() {
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, arrivedSubject);

    // Straight to the command: what the edits let through must not matter.
    Fixture fixture(plain_.url());
    SendConfigCommand command(fixture.current, fixture.ui, fixture.profile);
    QSignalSpy finished(&command, &SendConfigCommand::finished);
    QVERIFY(command.start({to, subject, QStringLiteral("Body")}));
    QVERIFY(finished.wait(kSendWaitMs));

    const QList<QJsonObject> received = takeReceived(plain_);
    QCOMPARE(fixture.ui.messages.size(), 1);
    if (arrivedSubject.isNull()) {
        QCOMPARE(received.size(), 0);
        QVERIFY2(fixture.ui.messages.constFirst().text.startsWith(kNotSent + "\n\n"),
                 qPrintable(fixture.ui.messages.constFirst().text));
        QVERIFY(fixture.ui.messages.constFirst().text.contains("is not an e-mail address"));
        return;
    }
    QCOMPARE(received.size(), 1);
    const QJsonObject& mail = received.constFirst();
    QCOMPARE(strings(mail["rcpt_tos"]), QStringList{"ann@example.org"});
    QCOMPARE(sorted(strings(mail["header_names"])), kHeadersSent);
    QCOMPARE(mail["subject"].toString(), arrivedSubject);
}

void TestSendConfig::refusals_data() {
    QTest::addColumn<QString>("server"); // plain, auth or none
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<quint32>("lastError");

    QTest::newRow("recipient rejected")
        << "plain"
        << ""
        << "quillary@example.com"
        << "ann@example.org, nobody@example.org"
        << "The mail server answered: 550 5.1.1 <nobody@example.org>: Recipient address "
           "rejected: User unknown"
        << quint32(MailUnknownRecipient);
    QTest::newRow("authentication refused")
        << "auth"
        << "intruder"
        << "quillary@example.com"
        << "ann@example.org"
        << "The mail server answered: 535 5.7.8 Authentication credentials invalid"
        << quint32(MailLoginFailure);
    // The test's ~/.netrc knows 127.0.0.1 but not localhost.
    QTest::newRow("authentication missing")
        << "auth-localhost"
        << ""
        << "quillary@example.com"
        << "ann@example.org"
        << "The mail server answered: 530 5.7.0 Authentication required" << quint32(MailFailure);
    QTest::newRow("password in the server URL")
        << "password"
        << ""
        << "quillary@example.com"
        << "ann@example.org"
        << "holds a password. Quillary keeps no password: remove it from the address and put it "
           "in ~/.netrc"
        << quint32(MailLoginFailure);
    QTest::newRow("certificate nobody vouches for")
        << "smtps"
        << ""
        << "quillary@example.com"
        << "ann@example.org"
        << "SSL certificate problem: self-signed certificate" << quint32(MailFailure);
    QTest::newRow("no mail server set up") << "none"
                                           << ""
                                           << "quillary@example.com"
                                           << "ann@example.org"
                                           << "Mail settings..." << quint32(0);
    QTest::newRow("sender not an address")
        << "plain"
        << ""
        << "quillary"
        << "ann@example.org"
        << "The sender address \"quillary\" is not an e-mail address." << quint32(MailLoginFailure);
}

void TestSendConfig::refusals() {
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, sender);
    QFETCH(QString, to);
    QFETCH(QString, reason);
    QFETCH(quint32, lastError);

    QString url;
    if (server == "plain")
        url = plain_.url();
    else if (server == "auth")
        url = auth_.url();
    else if (server == "password")
        url = QStringLiteral("smtp://tester:s3cret@127.0.0.1:%1").arg(plain_.port);
    else if (server == "smtps")
        url = QStringLiteral("smtps://127.0.0.1:%1").arg(smtps_.port);
    else if (server == "auth-localhost")
        url = QStringLiteral("smtp://localhost:%1").arg(auth_.port);
    Fixture fixture(url, user);
    fixture.profile.setMailServer(fixture.profile.mailServerUrl(), sender, user);
    CSendConfig dialog(fixture.current, fixture.ui, fixture.profile);
    dialog.show();
    QVERIFY(sendThroughDialog(dialog, to, QStringLiteral("Subject kept")));

    QCOMPARE(fixture.ui.messages.size(), 1);
    const MessageRequest& shown = fixture.ui.messages.constFirst();
    QVERIFY2(shown.text.startsWith(kNotSent + "\n\n") && shown.text.contains(reason),
             qPrintable(shown.text));
    QCOMPARE(shown.icon, MessageIcon::Stop);
    QCOMPARE(dialog.command().lastOutcome().lastError, lastError);
    // The dialog stays open with the user's texts, ready to try again.
    QVERIFY(dialog.isVisible());
    QCOMPARE(edit(dialog, "toLineEdit")->text(), to);
    QCOMPARE(edit(dialog, "subjectLineEdit")->text(), QStringLiteral("Subject kept"));
    QVERIFY(button(dialog, "sendConfigurationButton")->isEnabled());
    // The archive is made before the mail is tried.
    QVERIFY(QFileInfo::exists(fixture.archivePath()));
    QVERIFY(takeReceived(server.startsWith("auth") ? auth_ : plain_).isEmpty());
    QVERIFY(takeReceived(smtps_).isEmpty());
}

void TestSendConfig::silentServerEndsWhileTheWindowLives() {
    Fixture fixture(silent_.url());
    // The real transport, with a shorter wait than the user's 30 seconds.
    CSendConfig dialog(fixture.current, fixture.ui, fixture.profile,
                       [](const MailSettings& settings) {
                           MailSettings quick = settings;
                           quick.timeoutSeconds = 2;
                           return std::make_unique<SmtpTransport>(quick);
                       });
    dialog.show();
    int ticks = 0;
    bool buttonsOffWhileBusy = true;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++ticks;
        if (dialog.busy())
            for (const char* name :
                 {"sendConfigurationButton", "mailSettingsButton", "cancelButton"})
                buttonsOffWhileBusy = buttonsOffWhileBusy && !button(dialog, name)->isEnabled();
    });
    clock.start(100);

    QSignalSpy finished(&dialog.command(), &SendConfigCommand::finished);
    button(dialog, "sendConfigurationButton")->click();
    QVERIFY(dialog.busy());
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("busyLabel"))->isVisible());
    dialog.reject(); // neither Cancel nor the close box ends a send under way
    QVERIFY(dialog.isVisible());
    QVERIFY(finished.wait(kSendWaitMs));

    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY(buttonsOffWhileBusy);
    QCOMPARE(fixture.ui.messages.size(), 1);
    QVERIFY2(fixture.ui.messages.constFirst().text.contains("did not answer within 2 seconds"),
             qPrintable(fixture.ui.messages.constFirst().text));
    QVERIFY(button(dialog, "cancelButton")->isEnabled());
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("busyLabel"))->isVisible());
    QVERIFY(dialog.isVisible());
}

void TestSendConfig::slowServerEndsWithinTheWholeDeadline_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("earliestMs");
    // Seven steps of 0.8 s would take 5.6 s; the limit on connecting, which
    // covers the greeting and the answer to EHLO, ends it after 1 s.
    QTest::newRow("answers slowly") << "slow" << 0;
    // Taking in 2 KB a second of a 500 KB recording (some 680 KB as base64)
    // would take minutes, and no per-step limit ends it: only the deadline for
    // the whole send, not before it.
    QTest::newRow("reads slowly") << "trickle" << 2000;
}

void TestSendConfig::slowServerEndsWithinTheWholeDeadline() {
    QFETCH(QString, mode);
    QFETCH(int, earliestMs);
    Fixture fixture(
        QStringLiteral("smtp://127.0.0.1:%1").arg(mode == "slow" ? slow_.port : trickle_.port));
    if (mode == "trickle") {
        QByteArray noise(500000, '\0');
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()),
                                      noise.size() / int(sizeof(quint32)));
        writeFile(fixture.folder + QStringLiteral("/Plant1_H01.WAV"), noise);
    }
    CSendConfig dialog(fixture.current, fixture.ui, fixture.profile,
                       [](const MailSettings& settings) {
                           MailSettings quick = settings;
                           quick.timeoutSeconds = 2;
                           return std::make_unique<SmtpTransport>(quick);
                       });
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(sendThroughDialog(dialog, QStringLiteral("ann@example.org"), QStringLiteral("Slow")));
    QVERIFY2(elapsed.elapsed() >= earliestMs && elapsed.elapsed() < 3000,
             qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(fixture.ui.messages.size(), 1);
    QVERIFY2(fixture.ui.messages.constFirst().text.contains("did not answer within 2 seconds"),
             qPrintable(fixture.ui.messages.constFirst().text));
}

void TestSendConfig::plainOnlyToThisMachine_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("127.8.9.10") << "127.8.9.10" << true;
    QTest::newRow("::1") << "::1" << true;
    QTest::newRow("[::1]") << "[::1]" << true;
    QTest::newRow("localhost") << "LocalHost" << true;
    QTest::newRow("name starting 127.") << "127.example.com" << false;
    QTest::newRow("name holding an address") << "127.0.0.1.nip.io" << false;
    QTest::newRow("short form") << "127.1" << false;
    QTest::newRow("another machine") << "10.0.0.1" << false;
    QTest::newRow("sub-domain of localhost") << "localhost.example.com" << false;
}

void TestSendConfig::plainOnlyToThisMachine() {
    // Decided before anything is sent: any other host must switch to TLS.
    QFETCH(QString, host);
    QFETCH(bool, loopback);
    QCOMPARE(SmtpTransport::isLoopbackHost(host), loopback);
}

void TestSendConfig::trustedCertificateIsAccepted() {
    // The server's own certificate, trusted as a company authority would be.
    Fixture fixture(QStringLiteral("smtps://127.0.0.1:%1").arg(smtps_.port));
    fixture.profile.settings().setValue("Mail/CaFile", smtps_.received.filePath("cert.pem"));
    CSendConfig dialog(fixture.current, fixture.ui, fixture.profile);
    QVERIFY(sendThroughDialog(dialog, QStringLiteral("ann@example.org"), QStringLiteral("TLS")));
    QCOMPARE(fixture.ui.messages.size(), 1);
    QVERIFY2(fixture.ui.messages.constFirst().icon == MessageIcon::Information,
             qPrintable(fixture.ui.messages.constFirst().text));
    const QList<QJsonObject> received = takeReceived(smtps_);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.constFirst()["subject"].toString(), QStringLiteral("TLS"));
}

void TestSendConfig::settingsFileIsPrivate() {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new/quillary.ini"));
    const QString loose = dir.filePath(QStringLiteral("loose.ini"));
    writeFile(loose, "[Options]\nCOMPORT=3\n");
    QFile::setPermissions(loose, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
    for (const QString& path : {fresh, loose}) {
        Profile profile(path);
        profile.setMailServer(QStringLiteral("smtps://mail:465"), QStringLiteral("a@b.org"), {});
        QCOMPARE(QFile::permissions(path) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
    QCOMPARE(Profile(loose).comPort(), 3);
}

void TestSendConfig::refusesWithoutConfigurationFile() {
    Fixture fixture(plain_.url());
    fixture.current.g_configPath.clear();
    int transports = 0;
    CSendConfig dialog(fixture.current, fixture.ui, fixture.profile,
                       [&](const MailSettings&) -> std::unique_ptr<MailTransport> {
                           ++transports;
                           return std::make_unique<FakeMailTransport>();
                       });
    dialog.show();
    QVERIFY(sendThroughDialog(dialog, QStringLiteral("ann@example.org"), QStringLiteral("x")));
    QCOMPARE(fixture.ui.messages,
             (QList<MessageRequest>{{QStringLiteral("There is no configuration file to send. "
                                                    "Please save the configuration first.")}}));
    QCOMPARE(transports, 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.busy());
    QVERIFY(QDir(fixture.folder).entryList(QDir::Files) == QStringList{"Plant1.QRB"});
}

void TestSendConfig::zipFailureKeepsTheDialogOpen_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a folder where the archive goes") << "folder"
                                                     << "Is a directory";
    QTest::newRow("a pipe where the archive goes") << "fifo"
                                                   << "not a regular file";
}

void TestSendConfig::zipFailureKeepsTheDialogOpen() {
    QFETCH(QString, obstacle);
    QFETCH(QString, cause);

    Fixture fixture(plain_.url());
    if (obstacle == "folder")
        QVERIFY(QDir().mkdir(fixture.archivePath()));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(fixture.archivePath()).constData(), 0600), 0);
    QStringList calls;
    CSendConfig dialog(fixture.current, fixture.ui, fixture.profile,
                       [&](const MailSettings&) -> std::unique_ptr<MailTransport> {
                           auto fake = std::make_unique<FakeMailTransport>();
                           fake->callLog = &calls;
                           return fake;
                       });
    dialog.show();
    QVERIFY(sendThroughDialog(dialog, QStringLiteral("ann@example.org"), QStringLiteral("x")));

    QCOMPARE(fixture.ui.messages.size(), 1);
    const QString text = fixture.ui.messages.constFirst().text;
    QVERIFY2(text.startsWith("The configuration could not be packed for sending; no e-mail was "
                             "sent.\n\n") &&
                 text.contains(fixture.archivePath()) && text.contains(cause),
             qPrintable(text));
    QCOMPARE(calls, QStringList{});
    QVERIFY(dialog.isVisible());
    QCOMPARE(edit(dialog, "toLineEdit")->text(), QStringLiteral("ann@example.org"));
}

void TestSendConfig::mainWindowOpensTheDialogAndItsMailSettings() {
    Fixture fixture;
    RecordingLinkApi link;
    FixedClock clock;
    AppServices services{link, fixture.ui, fixture.profile, clock, fixture.dir.path()};
    CQuillaryDlg window(services);
    fixture.ui.nextFiles = {fixture.current.g_configPath};
    window.button(IdLoad)->click();
    QVERIFY(window.button(IdSend)->isEnabled());

    QString title, to, subject, text;
    // Runs inside the dialog's modal loop; whatever happens, the dialogs end.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CSendConfig*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        to = edit(*dialog, "toLineEdit")->text();
        subject = edit(*dialog, "subjectLineEdit")->text();
        text = dialog->findChild<QPlainTextEdit*>()->toPlainText();
        QTimer::singleShot(0, [&] {
            auto* settings = QApplication::activeModalWidget();
            if (settings && settings->objectName() == QLatin1String("mailSettingsDialog")) {
                auto* ok = settings->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                settings->findChild<QLineEdit*>("serverUrlLineEdit")->setText("http://mail");
                ok->click(); // refused: stays open
                settings->findChild<QLineEdit*>("serverUrlLineEdit")
                    ->setText("smtps://me:secret@mail:465");
                ok->click(); // refused too
                settings->findChild<QLineEdit*>("serverUrlLineEdit")->setText("smtps://mail:465");
                settings->findChild<QLineEdit*>("senderLineEdit")->setText("me@example.org");
                settings->findChild<QLineEdit*>("userNameLineEdit")->setText("me");
                ok->click();
                if (settings->isVisible())
                    settings->close();
            }
            dialog->reject();
        });
        button(*dialog, "mailSettingsButton")->click();
    });
    window.button(IdSend)->click();

    QCOMPARE(title, QStringLiteral("Send configuration using Email"));
    QVERIFY(to.contains('@'));
    QCOMPARE(subject, QStringLiteral("Configuration file for VELK-Ardo/VELK-Tisk module"));
    QCOMPARE(text, QStringLiteral("Configuration file is attached this email."));
    QCOMPARE(fixture.ui.messages.size(), 2);
    QVERIFY(fixture.ui.messages.constFirst().text.startsWith("The server URL must begin with"));
    QVERIFY(fixture.ui.messages.constLast().text.contains("put it in ~/.netrc"));
    QCOMPARE(fixture.profile.mailServerUrl(), QStringLiteral("smtps://mail:465"));
    QCOMPARE(fixture.profile.mailSender(), QStringLiteral("me@example.org"));
    QCOMPARE(fixture.profile.mailUserName(), QStringLiteral("me"));
}

QTEST_MAIN(TestSendConfig)
#include "tst_sendconfig.moc"

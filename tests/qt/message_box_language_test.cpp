// The message boxes' buttons speak Russian under any locale once Qt's Russian translation is
// installed, as the program does at start.
#include <QLocale>

#include "panel/texts.h"
#include "platform/qt/qt_russian.h"
#include "window_rig.h"

namespace pelmar {

class MessageBoxLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsAreRussianWhateverTheLocale_data();
    void buttonsAreRussianWhateverTheLocale();
    void withoutTheTranslationTheButtonsAreQtsOwn();
};

void MessageBoxLanguageTest::buttonsAreRussianWhateverTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("de_DE") << "de_DE";
    QTest::newRow("ru_RU") << "ru_RU";
}

void MessageBoxLanguageTest::buttonsAreRussianWhateverTheLocale() {
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    const QtRussian russian;
    QVERIFY2(russian.Loaded(), "Qt's Russian translation (qtbase_ru.qm) is not installed");

    WindowRig rig;
    BoxAnswerer answerer(QMessageBox::No);
    QCOMPARE(rig.window.AskYesNo(text::kAskClearLog), false);
    rig.window.MessageBox(text::kNotFound);
    QCOMPARE(answerer.Seen().size(), std::size_t(2));
    QStringList question = answerer.Seen()[0].buttonTexts;
    question.sort();
    QCOMPARE(question, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
    QCOMPARE(answerer.Seen()[1].buttonTexts, QStringList({QStringLiteral("OK")}));
}

// The check above would pass by accident if the buttons were Russian anyway.
void MessageBoxLanguageTest::withoutTheTranslationTheButtonsAreQtsOwn() {
    WindowRig rig;
    BoxAnswerer answerer(QMessageBox::Yes);
    QCOMPARE(rig.window.AskYesNo(text::kAskResetDose), true);
    QCOMPARE(answerer.Seen().size(), std::size_t(1));
    QVERIFY(!answerer.Seen()[0].buttonTexts.contains(QStringLiteral("Да")));
}

}  // namespace pelmar

QTEST_MAIN(pelmar::MessageBoxLanguageTest)
#include "message_box_language_test.moc"

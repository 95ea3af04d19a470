#pragma once
#include <QDialog>

class QSoundEffect;
class TLinPanel;
class TRBoton;

// "Acerca de...": the program's title (in a gradient caption box) and version over a
// line-patterned backdrop. Plays INTRO1.Wav of the current directory while shown, when the
// file and sound support exist.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);
    TLinPanel *backdrop;
    TRBoton *titleBox;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void startSound();
    void stopSound();
#ifdef PAGORA_HAVE_MULTIMEDIA
    QSoundEffect *m_sound = nullptr;
#endif
};

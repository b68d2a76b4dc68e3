// The yardstick: a Qt Widgets application with an empty main window of the game's size.
// Built with VZ_NUE_TEXTE, the window shows one word in a label: the least that any
// window with text pays, the font system's first load included.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

#include <cmath>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);

    // The game's outer height is nine tenths of the screen's, its width 0.78 of that.
    const int hauteur = static_cast<int>(std::lround(QGuiApplication::primaryScreen()->geometry().height() * 0.9));
    const int largeur = static_cast<int>(std::lround(hauteur * 0.78));

    QMainWindow fenetre;
#ifdef VZ_NUE_TEXTE
    fenetre.setCentralWidget(new QLabel(QStringLiteral("Total")));
#endif
    fenetre.resize(largeur, hauteur);
    fenetre.show();
    return QApplication::exec();
}

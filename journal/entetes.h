// The column headers of a narrow table: a header too wide for its column there shows a
// short form, its whole text then its tooltip; assistive tools read the whole text always.
#pragma once

#include <QHeaderView>

#include <map>

namespace vz {

class Entetes : public QHeaderView {
    Q_OBJECT

public:
    explicit Entetes(QWidget* parent = nullptr);

    // The column's header shown as `court` ("" for its whole text again).
    void Abreger(int colonne, const QString& court);
    // The header's text as it shows.
    QString Texte(int colonne) const;
    // The room a header keeps around its text, on `lignes` lines: its margins, and the
    // sort arrow's, which grows with the header's height.
    int Marge(int lignes) const;
    // The header's height for text on `lignes` lines.
    int Hauteur(int lignes) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int colonne) const override;
    bool viewportEvent(QEvent* event) override;

private:
    std::map<int, QString> courts_;
};

} // namespace vz

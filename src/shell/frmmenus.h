#pragma once
// The window that hosts the record lists' popup menus; it is never shown.

#include "platform/kit/form.h"

#include <QHash>

class QMenu;

class frmmenus : public kit::Form {
    Q_OBJECT
public:
    explicit frmmenus(QWidget* parent = nullptr);
    QMenu* menu(const QString& nome) const { return menus.value(nome); }
    // Pops the named menu up at the mouse pointer.
    void mostrar(const QString& nome);

private:
    QHash<QString, QMenu*> menus;
};

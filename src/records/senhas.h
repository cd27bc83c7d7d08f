#pragma once
// The passwords and serials kind (table senhas): the list of the passwords panel, the remover
// and the openers of the entry window frmcadsenhas. This list has no printout and no export;
// a click on a column header sorts it, and every reload keeps the order last chosen.
//
// None takes arguments or returns a result: they read and write the main window's controls,
// and do nothing while the main window is not loaded. The table's key is hidden: every list
// row carries its entry's código, and an edit or a removal acts on that one entry only.
//
// Passwords live in the data file and in the list and the entry window that show them, masked
// until the user asks to see them; they are never written to any log or other output.

// Lists every entry in lstsenhas, in the order of the last header click (else as read).
void carregarSenhas();
// Opens frmcadsenhas to add an entry.
void adicionarSenha();
// Opens frmcadsenhas on the selected entry.
void editarSenha();
// Removes the selected entry after a confirmation that names its description, then lists
// every entry.
void removerSenha();
// Shows the passwords of lstsenhas in clear, or masks them again (they start masked).
void alternarSenhas();

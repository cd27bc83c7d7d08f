#pragma once
// The notes kind (table anotacoes): the list of the notes panel, the remover and the openers
// of the entry window frmcadanotacoes.
//
// None takes arguments or returns a result: they read and write the main window's controls,
// and do nothing while the main window is not loaded. The table's key is hidden: every list
// row carries its note's código, and an edit or a removal acts on that one note only.

// Lists every note in lstanotacoes, numbered from 1 in the order the rows are read.
void carregarAnotacoes();
// Opens frmcadanotacoes to add a note.
void adicionarAnotacao();
// Opens frmcadanotacoes on the selected note.
void editarAnotacao();
// Removes the selected note after a confirmation that names its title, then lists every note.
void removerAnotacao();

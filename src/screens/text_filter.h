#pragma once
// The chat text filter: masks the listed rude words with '*', one for one, wherever they occur
// (inside longer words too), ignoring the text's letter case. The words are data: the word list
// file "FilterWords", read the first time a text is filtered.
class WordList;

// The list in use (loaded on first use); tests and a reload may replace its contents.
WordList& TextFilterWords();
// Masks text in place and returns it; null stays null.
char* FilterText(char* text);

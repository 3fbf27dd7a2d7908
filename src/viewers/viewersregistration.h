#pragma once

// What the viewers add to the window: the views of the file kinds they show.
namespace viewersregistration {

// Registers the unsupported-file view for the binary formats whose viewers are not built yet
// (archives, spreadsheets, encrypted notes, pictures, documents, PDFs, Parquet) and for any
// other binary file or program.
void registerAll();

} // namespace viewersregistration

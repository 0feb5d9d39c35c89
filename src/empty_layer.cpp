// Placeholder source for a layer that has no files of its own yet.

// An empty unit, so a library of the layer can exist before its sources do.

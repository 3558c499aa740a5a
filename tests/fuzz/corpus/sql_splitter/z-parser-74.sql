SELECT /* ; */ 1; /* only; this */ -- and this
;
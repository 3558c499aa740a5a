SELECT
	"a"
FROM
	"t"
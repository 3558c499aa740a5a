SELECT
	"name",
	"Mixed"
FROM
	"tab"